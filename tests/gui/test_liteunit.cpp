/*
 * Drives the real lite main window through its widgets and checks what the user would see:
 * captions, button states, messages, tape cells and geometry. Each test gets a new window and a
 * new dialog script, builds up a situation by setting fields and clicking buttons, then compares
 * the results with literal expectations. Slots ending in _data supply the rows for the test slot
 * of the same name. The messages, buttons and tape are read through panelprobe helpers, while the
 * head, run state and transition count come from the panel's machine.
 */
#include <QtTest>

#include "mainwindow/liteunit.h"
#include "controls/panel.h"
#include "controls/speedbutton.h"
#include "controls/updown.h"
#include "platform/application.h"
#include "support/panelprobe.h"
#include "support/scripteddialogs.h"
#include "ui_liteunit.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSvgRenderer>

using namespace mainwindow;

using panelprobe::activate;
using panelprobe::kForever;

// Qt Test runs the private slots as tests, except the reserved names initTestCase, init and
// cleanup and the _data slots. The private helpers above them dereference form, so they work only
// between init and cleanup.
class TestLiteUnit : public QObject {
    Q_OBJECT

    lite::TMainForm *form = nullptr;
    // Registers itself as the dialog handler while it lives and puts the previous one back when
    // destroyed. It must therefore exist before the window and outlast it.
    ScriptedDialogs *dialogs = nullptr;

    lite::Ui::TMainForm &ui() { return form->ui(); }
    void setProgram(const QString &text) { ui().CodesMemo->setPlainText(text); }
    QStringList messages() { return panelprobe::messages(*form); }
    QString buttons() { return panelprobe::buttons(*form); }
    QString tape(int from, int count) { return panelprobe::tape(*form, from, count); }

    // Everything a command of the full edition would change, but the
    // program name.
    QStringList snapshot()
    {
        // Flattens the state into one list of strings so that a single QCOMPARE before and after
        // an action covers it all. The messages come last because their number varies. The program
        // name is left out, so tests that care about it compare it separately.
        return QStringList{buttons(), ui().StatusPanel->caption(), ui().CodesMemo->toPlainText(),
                           tape(0, 8), QString::number(form->panel().machine().headPos()), QString::number(form->isVisible())}
            + messages();
    }

private slots:
    // Runs once, before the first init. The cast holds because QTEST_MAIN has already built a
    // QApplication.
    void initTestCase()
    {
        platform::initApplication(*static_cast<QApplication *>(QCoreApplication::instance()),
                                  QStringLiteral("Varnok"));
    }

    // Runs before every test and again for every data row, so no row sees the tape, fields or
    // messages of another. The script is installed first, so a box raised while the window is
    // built would be answered and recorded instead of blocking.
    void init()
    {
        dialogs = new ScriptedDialogs;
        form = new lite::TMainForm;
        form->show();
    }

    // Runs after a failed test too, since a failing QCOMPARE merely returns from the slot. The
    // window goes first, while its dialogs are still scripted; then the earlier handler is
    // restored.
    void cleanup()
    {
        delete form;
        form = nullptr;
        delete dialogs;
        dialogs = nullptr;
    }

    void freshWindow()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("Varnok"));
        QVERIFY(!form->menuWidget());
        QCOMPARE(form->size(), QSize(520, 305));
        // Minimise box and system menu only: no maximise, no resizing.
        QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
        // Equal minimum and maximum sizes are what keep the window from being resized.
        QCOMPARE(form->minimumSize(), form->maximumSize());
        QCOMPARE(form->centralWidget()->size(), QSize(520, 305));
        QCOMPARE(form->pos(), QPoint(200, 109));
        QVERIFY(form->windowIcon().isNull()); // the generic icon of the system
        QCOMPARE(buttons(), QStringLiteral("11000"));
        QCOMPARE(messages(), QStringList{QStringLiteral("Varnok hazır.")});
        QCOMPARE(ui().StatusPanel->caption(), QStringLiteral("Konum: 0   Durum: 1"));
        QCOMPARE(ui().CodesMemo->toPlainText(), QStringLiteral("001,"));
        // Focus can be asked for only once the window is active; before that focusWidget may be
        // null.
        QVERIFY(activate(form));
        QCOMPARE(QApplication::focusWidget(), ui().ProgNameEdit);
        // The cells beside the head's lie flat; the head's is sunk.
        for (int i = 0; i < MachinePanel::CellCount; ++i) {
            controls::Panel *panel = form->panel().cellPanel(i);
            // The cells are 24 pixels apart but 23 wide, which leaves a one-pixel gap. Cell 10,
            // the head's, starts at 24 * 10 + 9 = 249.
            QCOMPARE(panel->geometry(), QRect(24 * i + 9, 248, 23, 24));
            QCOMPARE(panel->bevelOuter(), i == 10 ? controls::Panel::bvLowered : controls::Panel::bvNone);
        }
        QCOMPARE(ui().SpeedUD->min(), 100);
        QCOMPARE(ui().SpeedUD->max(), 5000);
    }

    // Where this layout differs from the full edition's.
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("SpeedButton1") << "SpeedButton1" << QRect(487, 24, 25, 24);
        QTest::newRow("CodesMemo") << "CodesMemo" << QRect(8, 72, 185, 116);
        QTest::newRow("RunBtn") << "RunBtn" << QRect(200, 72, 25, 24);
        QTest::newRow("RunLbl") << "RunLbl" << QRect(232, 75, 37, 15);
        QTest::newRow("StepBtn") << "StepBtn" << QRect(200, 96, 25, 24);
        QTest::newRow("StepLbl") << "StepLbl" << QRect(232, 98, 28, 15);
        QTest::newRow("BreakBtn") << "BreakBtn" << QRect(200, 141, 25, 24);
        QTest::newRow("BreakLbl") << "BreakLbl" << QRect(232, 144, 20, 15);
        QTest::newRow("StopBtn") << "StopBtn" << QRect(200, 165, 25, 24);
        QTest::newRow("StopLbl") << "StopLbl" << QRect(232, 168, 36, 15);
        QTest::newRow("StatusPanel") << "StatusPanel" << QRect(40, 280, 441, 24);
    }
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        // Looks the widget up by object name, so renaming one in the form breaks its row at the
        // next check. The geometry is relative to the widget's parent.
        auto *widget = form->centralWidget()->findChild<QWidget *>(name);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), geometry);
    }

    // Every speed button finds both of its pictures in the resources.
    void glyphs()
    {
        const auto speedButtons = form->findChildren<controls::SpeedButton *>();
        QCOMPARE(speedButtons.size(), 10);
        // The inner loop's form is a resource path pattern that hides the window member of the
        // same name. The glyph name fills %1, and a missing or malformed picture makes the
        // renderer invalid.
        for (controls::SpeedButton *button : speedButtons)
            for (const QString &form : {QStringLiteral(":/glyphs/%1.svg"), QStringLiteral(":/glyphs/%1-disabled.svg")})
                QVERIFY2(QSvgRenderer(form.arg(button->glyph())).isValid(), qPrintable(button->objectName()));
        QCOMPARE(ui().StepBtn->glyph(), QStringLiteral("twinstep"));
    }

    // A move off either end holds the head on the end cell: no stop, no
    // report, and the run goes on.
    void tapeEndsHold_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("transitions");
        QTest::addColumn<int>("head");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("firstVisible");
        QTest::addColumn<int>("lastVisible");
        // Cell i shows tape position head - 10 + i. With the head at 0, cells 0 to 9 would lie
        // before the tape, so 10 to 20 are visible.
        QTest::newRow("left end") << "001,0,1,<,002" << "0" << 1 << 0 << "Konum: 0   Durum: 2" << 10 << 20;
        // From 4090, five moves reach 4095 and the other three are held there, yet all eight count
        // as transitions. Cell 10 shows 4095, so cells 11 and up are past the end and blank.
        QTest::newRow("right end") << "001,0,0,>,001" << "4090" << 8 << 4095 << "Konum: 4095   Durum: 1" << 0 << 10;
    }
    void tapeEndsHold()
    {
        QFETCH(QString, program);
        QFETCH(QString, start);
        QFETCH(int, transitions);
        QFETCH(int, head);
        QFETCH(QString, status);
        QFETCH(int, firstVisible);
        QFETCH(int, lastVisible);
        setProgram(program);
        ui().FirstPointEdit->setText(start);
        // The first click starts the run without taking a transition, so the loop below clicks
        // exactly as often as the row asks.
        ui().StepBtn->click(); // the reset
        for (int i = 0; i < transitions; ++i)
            ui().StepBtn->click();
        QCOMPARE(form->panel().machine().headPos(), head);
        QVERIFY(form->panel().machine().isRunning());
        QCOMPARE(buttons(), QStringLiteral("11010"));
        QCOMPARE(ui().StatusPanel->caption(), status);
        QCOMPARE(messages(), (QStringList{"Varnok hazır.", "Program çalıştırıldı."}));
        QVERIFY(dialogs->messages.isEmpty());
        for (int i = 0; i < MachinePanel::CellCount; ++i)
            QCOMPARE(!form->panel().cellPanel(i)->isBlank(), i >= firstVisible && i <= lastVisible);
        QCOMPARE(form->panel().cellPanel(10)->caption(), QString(QLatin1Char(form->panel().machine().tape()[size_t(head)])));
        // True for the left end row alone: the 1 was written to cell 0 before the move was held,
        // and cell 1 is untouched.
        if (head == 0)
            QCOMPARE(tape(0, 2), QStringLiteral("10"));
        ui().StopBtn->click();
        QCOMPARE(messages().mid(2), (QStringList{"Program sonlandı:", "   durdurulma."}));
    }

    // The exit check of the speed field with its range 100-5000.
    void speedFieldExit_data()
    {
        QTest::addColumn<int>("arrowSteps");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::newRow("50") << 0 << "50" << "100";
        QTest::newRow("0") << 0 << "0" << "100";
        // A value out of range falls back to where the arrows stand, not to the nearest limit: two
        // arrow steps give 300, and none gives 100, even for 5001. A value in range drops to a
        // whole hundred, as 250 becomes 200.
        QTest::newRow("0 after the arrows") << 2 << "0" << "300";
        QTest::newRow("100") << 0 << "100" << "100";
        QTest::newRow("250") << 0 << "250" << "200";
        QTest::newRow("5000") << 0 << "5000" << "5000";
        QTest::newRow("5001") << 0 << "5001" << "100";
    }
    void speedFieldExit()
    {
        QFETCH(int, arrowSteps);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QVERIFY(activate(form));
        // The check is tied to leaving the field, so the window has to be active for focus to move
        // on to the tape field.
        panelprobe::leaveField(ui().SpeedEdit, arrowSteps, typed, ui().FirstTapeEdit);
        QCOMPARE(ui().SpeedEdit->text(), after);
        QVERIFY(dialogs->messages.isEmpty());
    }

    // A speed typed and not checked reaches Run as it stands: 50 is a 50 ms
    // timer, and 0 is a run whose timer never ticks.
    void typedSpeedReachesRun_data()
    {
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("buttonsAfter");
        QTest::newRow("50") << "50" << "10111";
        QTest::newRow("0") << "0" << "10110";
    }
    void typedSpeedReachesRun()
    {
        QFETCH(QString, speed);
        QFETCH(QString, buttonsAfter);
        setProgram(QString::fromLatin1(kForever));
        // setText does not move the focus, so the exit check leaves the value alone.
        ui().SpeedEdit->setText(speed);
        ui().RunBtn->click();
        QCOMPARE(buttons(), buttonsAfter);
        if (form->panel().isTimerActive())
            QCOMPARE(form->panel().timerInterval(), speed.toInt());
        // Nothing steps inside the click, not even the reset.
        QCOMPARE(messages().size(), 1);
        // The single message is the greeting; the reset would have added a second one.
        QCOMPARE(form->panel().machine().transitions(), 0u);
        if (speed == QLatin1String("0")) {
            // Lets pending events run, so a timer of interval 0 that fires on every pass of the
            // event loop would show up as a new message.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            QCOMPARE(messages().size(), 1);
        }
        ui().BreakBtn->click();
        QCOMPARE(buttons(), QStringLiteral("11010"));
    }

    // The document and power buttons and the cells do nothing.
    void inertControls_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"LoadProgBtn", "SaveProgBtn", "NewProgBtn", "SpeedButton1", "CellPanel0",
                                 "CellPanel10", "CellPanel20"})
            QTest::newRow(name) << name;
    }
    void inertControls()
    {
        QFETCH(QString, name);
        setProgram(QString::fromLatin1(kForever));
        ui().ProgNameEdit->setText(QStringLiteral("başka.vnk"));
        // With the head at 20 the cells cover positions 10 to 30, all on the tape, so the cell
        // panels in the rows can be clicked.
        ui().FirstPointEdit->setText(QStringLiteral("20")); // every cell panel shown
        // The reset starts a run, so a control that stopped or restarted the machine would alter
        // the snapshot.
        ui().StepBtn->click();
        const QStringList before = snapshot();
        auto *control = form->findChild<QWidget *>(name);
        QVERIFY(control && control->isVisible());
        QTest::mouseClick(control, Qt::LeftButton);
        QCOMPARE(snapshot(), before);
        QCOMPARE(ui().ProgNameEdit->text(), QStringLiteral("başka.vnk"));
        QVERIFY(dialogs->messages.isEmpty());
        QVERIFY(dialogs->inputRequests.isEmpty());
    }

    // No menu and no shortcut but the run keys: the full edition's keys
    // reach nothing.
    void noShortcut_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Alt+G") << int(Qt::Key_G) << int(Qt::AltModifier);
        QTest::newRow("Alt+X") << int(Qt::Key_X) << int(Qt::AltModifier);
        QTest::newRow("Alt+P") << int(Qt::Key_P) << int(Qt::AltModifier);
        QTest::newRow("Ctrl+F1") << int(Qt::Key_F1) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+F2") << int(Qt::Key_F2) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+F3") << int(Qt::Key_F3) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+F4") << int(Qt::Key_F4) << int(Qt::ControlModifier);
    }
    void noShortcut()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QVERIFY(form->findChildren<QAction *>().isEmpty());
        const QList<QKeySequence> runKeys{QKeySequence(Qt::Key_F5), QKeySequence(Qt::Key_F6), QKeySequence(Qt::Key_F7),
                                          QKeySequence(Qt::Key_F8), QKeySequence(Qt::Key_F9)};
        // Checks the keys of the shortcuts the window really holds, which catches an extra one
        // that no row presses.
        for (const QShortcut *shortcut : form->findChildren<QShortcut *>())
            QVERIFY2(runKeys.contains(shortcut->key()), qPrintable(shortcut->key().toString()));
        QVERIFY(activate(form));
        const QStringList before = snapshot();
        QTest::keyClick(ui().ProgNameEdit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(snapshot(), before);
        // With no menu to take it, an Alt key reaches the field as typing;
        // the name is not reset.
        QVERIFY(ui().ProgNameEdit->text().startsWith(QStringLiteral("isimsiz.vnk")));
        QVERIFY(dialogs->messages.isEmpty());
        QVERIFY(dialogs->inputRequests.isEmpty());
    }
};

// Builds the QApplication and runs the slots. The moc output is included below because the
// Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestLiteUnit)
#include "test_liteunit.moc"
