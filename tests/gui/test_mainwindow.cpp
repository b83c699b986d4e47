/*
 * Drives a real main window through its widgets and compares what it shows with what the machine
 * behind it holds. QtTest calls init before a test function or data row and cleanup after it, so
 * the window and the scripted dialogs are fresh for each and carry no state over. A test usually
 * queues its dialog answers, sets the program and fields, clicks buttons, then reads back the
 * button states, messages, tape cells and recorded boxes. Functions ending in _data supply the
 * rows that their namesakes read with QFETCH. Timed runs are either ticked by hand through
 * TimerTimer or awaited with the QTRY macros, which keep the event loop running.
 */
#include <QtTest>

#include "about/aboutwinunit.h"
#include "mainwindow/mainunit.h"
#include "platform/application.h"
#include "platform/errors.h"
#include "controls/panel.h"
#include "controls/speedbutton.h"
#include "controls/updown.h"
#include "support/panelprobe.h"
#include "support/scripteddialogs.h"
#include "ui_aboutwinunit.h"
#include "ui_mainunit.h"

#include <QApplication>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

using namespace mainwindow;
using namespace about;

using platform::MsgResult;
using platform::MsgType;

using panelprobe::activate;
using panelprobe::kForever;

// The kinds of change panelDrawing makes to a cell; a new value needs both a row in
// panelDrawing_data and a case in the switch.
enum class PanelChange { Caption, Bevel, Font, Colour, Size };
// Test columns hold their values in QVariant, so the enum must be a known metatype before
// addColumn and QFETCH use it.
Q_DECLARE_METATYPE(PanelChange)

// Calls back on every paint of the objects it filters.
class PaintSpy : public QObject {
public:
    // The callback runs unchecked on a paint, so it must not be empty: calling an empty
    // std::function throws.
    explicit PaintSpy(std::function<void(QObject *)> seen) : m_seen(std::move(seen)) {}
    // A filter runs before the watched object handles the event, so the callback sees the state
    // that is about to be drawn.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            m_seen(watched);
        // False passes the event on to the widget; true would swallow the paint and leave the
        // panel undrawn.
        return false;
    }

private:
    std::function<void(QObject *)> m_seen;
};

class TestMainWindow : public QObject {
    Q_OBJECT

    TMainForm *form = nullptr;
    // While this object exists it answers the program's boxes and records them; deleting it brings
    // the real boxes back, which ticksWhileTickErrorIsOpen relies on.
    ScriptedDialogs *dialogs = nullptr;

    Ui::TMainForm &ui() { return form->ui(); }
    // Replaces the whole program, including the "001," a fresh editor starts with.
    void setProgram(const QString &text) { ui().CodeMemo->setPlainText(text); }
    QStringList messages() { return panelprobe::messages(*form); }
    // Button states as a string of flags. The tests meet 11000 at rest, 11010 when paused, 10111
    // in a timed run, 10110 at a negative speed and 00110 in a run at speed 0.
    QString buttons() { return panelprobe::buttons(*form); }
    // Reads count cells from the given position as one string; a cell that was not written reads
    // as 0, so one written 1 at the start gives "100".
    QString tape(int from, int count) { return panelprobe::tape(*form, from, count); }

private slots:
    void initTestCase()
    {
        // Runs once, before the first window is built. The downcast holds because QTEST_MAIN
        // creates a QApplication in a widgets test.
        platform::initApplication(*static_cast<QApplication *>(QCoreApplication::instance()),
                                  QStringLiteral("Varnok"));
    }

    void init()
    {
        // Built before the form and deleted after it, so a box opened while the form is being
        // built or destroyed would still be answered by the script.
        dialogs = new ScriptedDialogs;
        form = new TMainForm;
        // The focus, paint and visibility checks need a window that is really shown.
        form->show();
    }

    void cleanup()
    {
        // This also runs after a failed check, because a failing QCOMPARE just returns from the
        // test function.
        delete form;
        form = nullptr;
        delete dialogs;
        // ticksWhileTickErrorIsOpen may have deleted the dialogs already and left a null pointer;
        // deleting null does nothing.
        dialogs = nullptr;
    }

    void freshWindow()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("Varnok"));
        // The fixed client area; the menu bar's height comes on top of it, as the height check
        // below adds.
        QCOMPARE(form->centralWidget()->size(), QSize(520, 313));
        // Minimise box and system menu only: no maximise, no resizing.
        QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(form->minimumSize(), form->maximumSize());
        QCOMPARE(form->size().width(), 520);
        QCOMPARE(form->size().height(), 313 + form->menuBar()->height());
        // The window sits in the top right corner of the screen. The frame's width is used, not
        // the client's, so the border stays on the screen too.
        QCOMPARE(form->x(), form->ScreenWidth - form->frameGeometry().width());
        QCOMPARE(form->y(), 0);
        QCOMPARE(buttons(), QStringLiteral("11000"));
        QCOMPARE(messages(), QStringList{QStringLiteral("Varnok hazır.")});
        QCOMPARE(ui().StatusPanel->caption(), QStringLiteral("Konum: 0   Durum: 1"));
        QCOMPARE(ui().CodeMemo->toPlainText(), QStringLiteral("001,"));
        // QApplication::focusWidget is null unless a window of the program is active, so the
        // window must be activated before the focus is checked.
        QVERIFY(activate(form));
        QCOMPARE(QApplication::focusWidget(), ui().ProgNameEdit);
        // Cell i shows tape position head + i - 10, so cell 10 is the head's. The cells are 23
        // wide at a pitch of 24, which leaves a one-pixel gap: cell 0 starts at x 9, cell 10 at
        // 249 and cell 20 at 489.
        for (int i = 0; i < MachinePanel::CellCount; ++i) {
            controls::Panel *panel = form->panel().cellPanel(i);
            QCOMPARE(panel->geometry(), QRect(24 * i + 9, 248, 23, 24));
            QCOMPARE(panel->bevelOuter(), i == 10 ? controls::Panel::bvLowered : controls::Panel::bvRaised);
            // With the head at 0, cells 0 to 9 would show positions -10 to -1, which are off the
            // tape, so they stay blank.
            QCOMPARE(panel->isBlank(), i < 10);
        }
        QCOMPARE(form->panel().cellPanel(10)->caption(), QStringLiteral("0"));
    }

    void layout_data()
    {
        // A row without text leaves the text unchecked: the CodeMemo row gives none although a
        // fresh editor holds "001,".
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::newRow("ProgNameEdit") << "ProgNameEdit" << QRect(8, 24, 185, 23) << "isimsiz.vnk";
        QTest::newRow("PowerBtn") << "PowerBtn" << QRect(487, 24, 25, 24) << "";
        QTest::newRow("Label1") << "Label1" << QRect(456, 27, 26, 15) << "Güç --";
        QTest::newRow("CodeMemo") << "CodeMemo" << QRect(8, 72, 217, 116) << "";
        // The same rectangle as the editor, because the picture lies right underneath it;
        // imageUnderEditor hides the editor to reach it.
        QTest::newRow("Image") << "Image" << QRect(8, 72, 217, 116) << "";
        QTest::newRow("RunLbl") << "RunLbl" << QRect(264, 75, 37, 15) << "-- Çalıştır";
        QTest::newRow("StepLbl") << "StepLbl" << QRect(264, 98, 28, 15) << "-- Yürü";
        QTest::newRow("BreakBtn") << "BreakBtn" << QRect(232, 141, 25, 24) << "";
        QTest::newRow("StopLbl") << "StopLbl" << QRect(264, 168, 36, 15) << "-- Durdur";
        QTest::newRow("MsgMemo") << "MsgMemo" << QRect(320, 72, 192, 96) << "";
        QTest::newRow("ClearMsgBtn") << "ClearMsgBtn" << QRect(320, 169, 192, 19) << "Mesaj kutusunu boşalt";
        QTest::newRow("SpeedEdit") << "SpeedEdit" << QRect(8, 216, 49, 23) << "100";
        // Starts at x 57, where SpeedEdit ends (8 + 49), so the arrows touch the field they drive.
        QTest::newRow("SpeedUD") << "SpeedUD" << QRect(57, 216, 14, 23) << "";
        QTest::newRow("FirstPointLbl") << "FirstPointLbl" << QRect(80, 197, 43, 15) << "İlk konum:";
        QTest::newRow("FirstPointEdit") << "FirstPointEdit" << QRect(80, 216, 49, 23) << "0";
        QTest::newRow("FirstTapeEdit") << "FirstTapeEdit" << QRect(152, 216, 360, 22) << "";
        QTest::newRow("LeftBtn") << "LeftBtn" << QRect(8, 280, 25, 24) << "";
        QTest::newRow("StatusPanel") << "StatusPanel" << QRect(40, 281, 441, 22) << "";
        QTest::newRow("RightBtn") << "RightBtn" << QRect(487, 280, 25, 24) << "";
    }
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        // Looks the control up by object name below the central widget, so renaming it in the form
        // breaks its row.
        auto *widget = form->centralWidget()->findChild<QWidget *>(name);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), geometry);
        // Labels, buttons and line edits keep their content in the "text" property; the memo boxes
        // keep it in "plainText".
        if (!text.isEmpty())
            QCOMPARE(widget->property(widget->inherits("QLabel") || widget->inherits("QAbstractButton") || widget->inherits("QLineEdit") ? "text" : "plainText").toString(), text);
    }

    // Every drawn frame fills its control to the last column and row: the
    // outer bevel's bottom-right colour runs down the whole right edge and
    // along the whole bottom edge, its top-left colour starts in the corner.
    void drawnFrames_data()
    {
        // The two roles are the colours of the outer bevel. A raised frame is light at the top
        // left and darker at the bottom right; a lowered one swaps the sides.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPalette::ColorRole>("topLeft");
        QTest::addColumn<QPalette::ColorRole>("bottomRight");
        QTest::newRow("speed button") << "RunBtn" << QSize(25, 24) << QPalette::Light << QPalette::Shadow;
        QTest::newRow("disabled speed button") << "StopBtn" << QSize(25, 24) << QPalette::Light << QPalette::Shadow;
        QTest::newRow("up-down") << "SpeedUD" << QSize(14, 23) << QPalette::Light << QPalette::Shadow;
        QTest::newRow("raised cell") << "CellPanel11" << QSize(23, 24) << QPalette::Light << QPalette::Dark;
        // Cell 10 is the head's and is lowered, so its colours are those of cell 11 the other way
        // round.
        QTest::newRow("head's cell") << "CellPanel10" << QSize(23, 24) << QPalette::Dark << QPalette::Light;
        QTest::newRow("status line") << "StatusPanel" << QSize(441, 22) << QPalette::Dark << QPalette::Light;
    }
    void drawnFrames()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(QPalette::ColorRole, topLeft);
        QFETCH(QPalette::ColorRole, bottomRight);
        auto *widget = form->centralWidget()->findChild<QWidget *>(name);
        QVERIFY(widget);
        const QImage image = widget->grab().toImage();
        // A grab is measured in device pixels, so these sizes match at a device pixel ratio of 1.
        QCOMPARE(image.size(), size);
        const QPalette palette = QApplication::palette();
        // The two names fit a raised frame: for a lowered one "light" holds the Dark role's colour
        // and "dark" the Light role's.
        const QRgb light = palette.color(topLeft).rgb();
        const QRgb dark = palette.color(bottomRight).rgb();
        // Indexes of the last column and row: a 25 by 24 button gives 24 and 23.
        const int right = size.width() - 1, bottom = size.height() - 1;
        QCOMPARE(image.pixel(0, 0), light);
        // Row 0 is left out because the top and right lines meet in that corner; the bottom edge
        // below leaves out column 0 for the same reason.
        for (int y = 1; y <= bottom; ++y)
            QVERIFY2(image.pixel(right, y) == dark, qPrintable(QStringLiteral("right edge, row %1").arg(y)));
        for (int x = 1; x <= right; ++x)
            QVERIFY2(image.pixel(x, bottom) == dark, qPrintable(QStringLiteral("bottom edge, column %1").arg(x)));
    }

    // Steps that come faster than a screen frame are shown together: the
    // status line repaints far less often than it changes, and always ends
    // on its last caption; a cell whose symbol stays is not repainted.
    void repaintsGathered()
    {
        setProgram(QString::fromLatin1(kForever));
        // Far from both ends of the tape, so the 21 cells show positions 1990 to 2010 and none is
        // blank.
        ui().FirstPointEdit->setText(QStringLiteral("2000"));
        // Paint events reach a window once it is exposed; counting before that would prove
        // nothing.
        QVERIFY(QTest::qWaitForWindowExposed(form));
        struct Painted {
            int count = 0;
            QString caption;
        };
        // Keyed by panel. A panel that was not painted has no entry, and value() then gives a
        // count of 0 and an empty caption.
        QHash<QObject *, Painted> painted;
        // The downcast holds because the filter is installed on Panel objects and nothing else.
        // The spy is declared after the map it writes to, so it is destroyed first, and Qt drops a
        // destroyed filter by itself.
        PaintSpy spy([&](QObject *panel) {
            Painted &p = painted[panel];
            ++p.count;
            p.caption = static_cast<controls::Panel *>(panel)->caption();
        });
        QList<controls::Panel *> panels{ui().StatusPanel};
        for (int i = 0; i < MachinePanel::CellCount; ++i)
            panels << form->panel().cellPanel(i);
        for (controls::Panel *panel : panels)
            panel->installEventFilter(&spy);
        // The reset's view on the screen first; then count from a clean slate.
        ui().StepBtn->click();
        // Waits until the screen has caught up, so that a late paint of the reset is not counted
        // among the steps.
        QTRY_COMPARE(painted.value(ui().StatusPanel).caption, ui().StatusPanel->caption());
        painted.clear();
        // The captions before the steps tell later which cells really changed.
        QStringList before;
        for (int i = 0; i < MachinePanel::CellCount; ++i)
            before << form->panel().cellPanel(i)->caption();
        // An odd number, so that the head ends on the other cell and the
        // status line differs from the one on the screen before the steps.
        constexpr int Steps = 31;
        // The time the steps take sets how many repaints are allowed, so the check does not depend
        // on the speed of the machine.
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < Steps; ++i) {
            ui().StepBtn->click();
            // Gives waiting paints a chance to run between steps. Without it the steps would fall
            // into one repaint whether or not the panels gather them.
            QCoreApplication::processEvents();
        }
        // Read before the wait below, so that waiting does not raise the allowed number of
        // repaints.
        const qint64 elapsed = clock.elapsed();
        // Shown when the frame ends: the last caption of every panel that
        // changed reaches the screen.
        QTRY_COMPARE(painted.value(ui().StatusPanel).caption, ui().StatusPanel->caption());
        // These two can change. One that ended on its old caption may get no paint at all, so
        // waiting for it could time out.
        for (int i : {9, 10}) {
            controls::Panel *cell = form->panel().cellPanel(i);
            if (cell->caption() != before[i])
                QTRY_COMPARE(painted.value(cell).caption, cell->caption());
        }
        // At most one repaint a frame of the time the steps took (and the
        // frame that shows the last), however fast or slow the machine is.
        const Painted status = painted.value(ui().StatusPanel);
        // Counts a frame as 16 ms, plus one for the division's remainder and one for the last
        // view: 40 ms gives 40 / 16 + 2 = 4.
        const qint64 frames = elapsed / 16 + 2;
        // On a slow machine the time alone would allow too much: 500 ms gives 33. The limit of 31
        // / 2 = 15 still asks that fewer than half of the steps are painted.
        QVERIFY2(status.count >= 1 && status.count <= std::min<qint64>(frames, Steps / 2),
                 qPrintable(QStringLiteral("%1 repaints in %2 ms").arg(status.count).arg(elapsed)));
        // The head goes to and fro between 2000 and 2001: only the cells
        // that show 2000 in turn change.
        for (int i = 0; i < MachinePanel::CellCount; ++i) {
            controls::Panel *cell = form->panel().cellPanel(i);
            const Painted p = painted.value(cell);
            // With the head on 2000 that position is in cell 10; with the head on 2001 it is in
            // cell 9.
            if (i == 9 || i == 10) {
                // A cell that ends as it began need not be drawn again.
                if (p.count > 0 || cell->caption() != before[i])
                    QCOMPARE(p.caption, cell->caption());
            } else {
                // The other cells keep their symbol as the head moves, so even one paint of theirs
                // is a failure.
                QCOMPARE(p.count, 0);
            }
        }
    }

    // Whatever changes a panel's look shows (a caption or a bevel with the
    // panels' next frame), exactly as the panel draws it afresh.
    void panelDrawing_data()
    {
        QTest::addColumn<PanelChange>("change");
        QTest::newRow("caption") << PanelChange::Caption;
        QTest::newRow("bevel") << PanelChange::Bevel;
        QTest::newRow("font") << PanelChange::Font;
        QTest::newRow("colour") << PanelChange::Colour;
        QTest::newRow("size") << PanelChange::Size;
    }
    void panelDrawing()
    {
        QFETCH(PanelChange, change);
        // An ordinary raised cell beside the head, so lowering its bevel is a visible change.
        controls::Panel *cell = form->panel().cellPanel(11);
        // Draws the panel straight into a new pixmap, past anything the widget may keep from an
        // earlier paint. A new pixmap has undefined content, so the comparison holds only if
        // drawPanel covers the whole area.
        auto fresh = [cell] {
            QPixmap pixmap(cell->size());
            QPainter painter(&pixmap);
            cell->drawPanel(painter);
            // The painter must finish before the pixmap is read, and it is still in scope at the
            // return.
            painter.end();
            return pixmap.toImage();
        };
        // Both ways of drawing must agree before the change, so that a later difference can be put
        // down to the change.
        QCOMPARE(cell->grab().toImage(), fresh());
        const QImage before = cell->grab().toImage();
        switch (change) {
        case PanelChange::Caption:
            cell->setCaption(QStringLiteral("Ş"));
            break;
        case PanelChange::Bevel:
            cell->setBevelOuter(controls::Panel::bvLowered);
            break;
        case PanelChange::Font: {
            QFont font = cell->font();
            font.setPointSize(8);
            cell->setFont(font);
            break;
        }
        case PanelChange::Colour: {
            QPalette palette = cell->palette();
            // The caption is drawn in this role's colour; changing a role the panel does not use
            // would leave the wait below to time out.
            palette.setColor(QPalette::WindowText, Qt::red);
            cell->setPalette(palette);
            break;
        }
        case PanelChange::Size:
            // The larger image differs from the old one by its size alone, so for this row the
            // comparison with a fresh drawing is the real check.
            cell->resize(30, 30);
            break;
        }
        // A caption or a bevel shows with the panels' next frame.
        QTRY_VERIFY(cell->grab().toImage() != before);
        const QImage after = cell->grab().toImage();
        // The wait above shows merely that something changed; this shows that the result is
        // complete, with nothing left of the old look.
        QCOMPARE(after, fresh());
    }

    void menu_data()
    {
        // The captions are compared with their ampersands, so moving a mnemonic to another letter
        // also fails a row.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::newRow("NewItem") << "NewItem" << "Yeni" << "";
        QTest::newRow("LoadItem") << "LoadItem" << "&Yükle..." << "Ctrl+F2";
        QTest::newRow("SaveItem") << "SaveItem" << "&Kaydet" << "Ctrl+F3";
        QTest::newRow("SaveAsItem") << "SaveAsItem" << "&Farklı kaydet..." << "Ctrl+F4";
        QTest::newRow("PrintItem") << "PrintItem" << "&Yazdır..." << "";
        QTest::newRow("PrinterSetupItem") << "PrinterSetupItem" << "Yazıcı ayarları..." << "";
        QTest::newRow("ExitItem") << "ExitItem" << "Çıkış" << "Alt+X";
        QTest::newRow("GoItem") << "GoItem" << "&Git..." << "Alt+G";
        QTest::newRow("CodeWindowItem") << "CodeWindowItem" << "Kod &penceresi" << "Alt+P";
        QTest::newRow("FontItem") << "FontItem" << "Yazı &tipi..." << "";
        QTest::newRow("DefaultFontItem") << "DefaultFontItem" << "&Varsayılan yazı tipi" << "";
        QTest::newRow("ContentsItem") << "ContentsItem" << "İçerik..." << "Ctrl+F1";
        QTest::newRow("AboutItem") << "AboutItem" << "Varnok hakkında..." << "";
    }
    void menu()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        // Searches the whole form, because the actions do not sit below the central widget.
        auto *item = form->findChild<QAction *>(name);
        QVERIFY(item);
        QCOMPARE(item->text(), caption);
        QCOMPARE(item->shortcut(), QKeySequence(shortcut));
        // Holds for the whole bar rather than the row's item: three menus at the top level.
        QVERIFY(form->menuBar()->actions().size() == 3);
    }

    // The shortcuts reach their commands from the keyboard.
    void shortcuts()
    {
        // Qt delivers a window's shortcuts while that window is active.
        QVERIFY(activate(form));
        // Queued before the key press, because the box is opened and answered while the key is
        // being handled.
        dialogs->inputs.append(QStringLiteral("9"));
        // Sent to a text field on purpose: the shortcut must win over the field's own key
        // handling.
        QTest::keyClick(ui().ProgNameEdit, Qt::Key_G, Qt::AltModifier);
        QCOMPARE(dialogs->inputRequests.size(), 1);
        QCOMPARE(form->panel().machine().headPos(), 9);
        dialogs->answers.append(MsgResult::No);
        QTest::keyClick(ui().ProgNameEdit, Qt::Key_X, Qt::AltModifier);
        // Answering No gives two boxes, the question and then a warning; powerOff checks their
        // texts.
        QCOMPARE(dialogs->messages.size(), 2);
        QCOMPARE(dialogs->messages[0].caption, QStringLiteral("Onay"));
        // Neither key press may leave a letter in the field that had the focus.
        QCOMPARE(ui().ProgNameEdit->text(), QStringLiteral("isimsiz.vnk"));
    }

    void tabOrder()
    {
        // Seven stops in order. The loop checks the focus and then presses Tab, so the seventh
        // press must come round to the first field again.
        const QList<QWidget *> expected{ui().ProgNameEdit, ui().CodeMemo, ui().SpeedEdit, ui().FirstPointEdit,
                                        ui().FirstTapeEdit, ui().MsgMemo, ui().ClearMsgBtn};
        QVERIFY(activate(form));
        ui().ProgNameEdit->setFocus();
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(QApplication::focusWidget(), expected[i]);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), ui().ProgNameEdit);
        QCOMPARE(ui().CodeMemo->toPlainText(), QStringLiteral("001,")); // Tab leaves the editor
        // Controls without a focus policy stay out of the Tab order, and a click on them leaves
        // the focus, and so a half-typed field, where it was.
        for (QWidget *noFocus : QList<QWidget *>{ui().RunBtn, ui().PowerBtn, ui().SpeedUD, ui().LeftBtn})
            QCOMPARE(noFocus->focusPolicy(), Qt::NoFocus);
    }

    // The read-only message box shows that it has the focus: a caret the
    // arrow keys move.
    void messageBoxShowsFocus()
    {
        QVERIFY(activate(form));
        // The Down key needs a second line to move to.
        ui().MsgMemo->appendPlainText(QStringLiteral("ikinci satır"));
        ui().MsgMemo->setFocus();
        QVERIFY(ui().MsgMemo->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
        ui().MsgMemo->moveCursor(QTextCursor::Start);
        QTest::keyClick(ui().MsgMemo, Qt::Key_Down);
        // Block numbers start at 0, so 1 is the second line.
        QCOMPARE(ui().MsgMemo->textCursor().blockNumber(), 1);
        QCOMPARE(ui().MsgMemo->toPlainText(), QStringLiteral("Varnok hazır.\nikinci satır"));
    }

    // The message box shows its selection only while it has the focus.
    void messageBoxHidesSelectionUnfocused()
    {
        QVERIFY(activate(form));
        QPlainTextEdit *memo = ui().MsgMemo;
        // The colour of the active group, the one a focused selection is painted with.
        const QColor highlight = memo->palette().color(QPalette::Active, QPalette::Highlight);
        // Counts the pixels of the visible text area that have exactly the highlight colour. The
        // limit of 100 used below is far above a few stray pixels and far below the size of a full
        // selection.
        const auto highlighted = [&] {
            const QImage image = memo->viewport()->grab().toImage();
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    count += QColor(image.pixel(x, y)) == highlight;
            return count;
        };
        memo->setFocus();
        memo->selectAll();
        QVERIFY(highlighted() > 100);
        ui().SpeedEdit->setFocus();
        QCOMPARE(highlighted(), 0);
        // The selection is merely not drawn: the cursor still has it, so it comes back with the
        // focus.
        QVERIFY(memo->textCursor().hasSelection());
        memo->setFocus();
        QVERIFY(highlighted() > 100);
    }

    // A report appended to the message box never joins the selection in
    // it, with the focus there or elsewhere, and the box still scrolls to
    // the new report. -1 stands for the end of the text.
    void appendedReportNotSelected_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("focused");
        // Four selections, each with the focus in the box and outside it, make eight rows.
        for (bool focused : {true, false}) {
            const char *where = focused ? "focused" : "unfocused";
            QTest::addRow("all, %s", where) << 0 << -1 << focused;
            // The cursor stands before the anchor here, so a cursor put back the wrong way round
            // would show.
            QTest::addRow("all backwards, %s", where) << -1 << 0 << focused;
            // Ends exactly where the new text is added, the place where a selection is likeliest
            // to grow with it.
            QTest::addRow("last line, %s", where) << -8 << -1 << focused;
            QTest::addRow("inside, %s", where) << 2 << 5 << focused;
        }
    }
    void appendedReportNotSelected()
    {
        QFETCH(int, anchor);
        QFETCH(int, position);
        QFETCH(bool, focused);
        QVERIFY(activate(form));
        QPlainTextEdit *memo = ui().MsgMemo;
        // Twelve lines after the greeting make 13, more than the box can show, so it has something
        // to scroll.
        for (int i = 0; i < 12; ++i)
            memo->appendPlainText(QStringLiteral("satır %1").arg(i));
        // The character count includes the final paragraph separator, so the last cursor position
        // is one less. The greeting's 13 characters, 86 in the added lines and 12 line breaks give
        // 111.
        const int end = memo->document()->characterCount() - 1;
        // Turns a negative value into a position from the end: with end 111, -1 becomes 111 and -8
        // becomes 104.
        anchor = anchor < 0 ? end + 1 + anchor : anchor;
        position = position < 0 ? end + 1 + position : position;
        memo->setFocus();
        QTextCursor cursor = memo->textCursor();
        // The first call moves cursor and anchor together; the second moves just the cursor and
        // leaves the anchor behind. This order also gives the backwards selection.
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        memo->setTextCursor(cursor);
        // Setting a cursor near the top may have scrolled the box up, so the view is put back to
        // the end before the reports arrive.
        memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
        const QString selected = memo->textCursor().selectedText();
        if (!focused)
            ui().FirstTapeEdit->setFocus();
        // The first step resets and reports the start; the second halts and reports the end in two
        // lines.
        setProgram(QStringLiteral("001,0,1,>,DUR"));
        ui().StepBtn->click();
        ui().StepBtn->click();
        // 13 lines before the steps and 3 reports make 16.
        QCOMPARE(messages().size(), 16);
        QCOMPARE(memo->textCursor().selectedText(), selected);
        // Anchor and position are compared as well, because the selected text alone would not show
        // a reversed selection.
        QCOMPARE(memo->textCursor().anchor(), anchor);
        QCOMPARE(memo->textCursor().position(), position);
        // Without anything to scroll, the next check would compare 0 with 0 and prove nothing.
        QVERIFY(memo->verticalScrollBar()->maximum() > 0);
        QCOMPARE(memo->verticalScrollBar()->value(), memo->verticalScrollBar()->maximum());
    }

    // The menu bar uses the font of its own drop-down menus.
    void menuBarFont()
    {
        QCOMPARE(form->menuBar()->font(), ui().FileMenu->font());
        // Shows that the bar has a font of its own, so the equality above is not just the form's
        // font inherited by both.
        QVERIFY(form->menuBar()->font() != form->font());
    }

    // Step twice on a one-rule program: a reset, then the halting rule.
    void stepToHalt()
    {
        // The rule reads: in state 001 on symbol 0, write 1, move right and halt.
        setProgram(QStringLiteral("001,0,1,>,DUR"));
        ui().StepBtn->click();
        QCOMPARE(buttons(), QStringLiteral("11010"));
        // The first step only resets: the machine now counts as running but has made no
        // transition.
        QVERIFY(form->panel().machine().isRunning());
        ui().StepBtn->click();
        QCOMPARE(buttons(), QStringLiteral("11000"));
        // The halting rule still writes and moves before the machine stops, so the 1 is at
        // position 0 and the head at 1.
        QCOMPARE(tape(0, 3), QStringLiteral("100"));
        QCOMPARE(ui().StatusPanel->caption(), QStringLiteral("Konum: 1   Durum: 1"));
        // With the head at 1, cell 9 shows position 1 + 9 - 10 = 0, where the 1 was written.
        QCOMPARE(form->panel().cellPanel(9)->caption(), QStringLiteral("1"));
        QCOMPARE(messages(), (QStringList{"Varnok hazır.", "Program çalıştırıldı.", "Program sonlandı:",
                                          "   normal sonlanma."}));
        QVERIFY(dialogs->messages.isEmpty());
    }

    // Symbols are the editor's characters in the code page as Save writes
    // them: a no-break space reads as byte 0xA0, not as a space.
    void editorSymbolsAreCodePageBytes()
    {
        // The rules differ in the symbol they read, and the first two write s and n. An n on the
        // tape therefore proves that the no-break space was not taken for a plain space.
        setProgram(QString::fromUtf8("001, ,s,>,DUR\n001,\u00a0,n,>,DUR\n001,ş,ç,>,DUR"));
        ui().FirstTapeEdit->setText(QString::fromUtf8("\u00a0"));
        ui().StepBtn->click();
        ui().StepBtn->click();
        QCOMPARE(form->panel().machine().tape()[0], 'n');
        // The machine has halted, so the next step resets again and puts this new inscription on
        // the tape.
        ui().FirstTapeEdit->setText(QString::fromUtf8("ş"));
        ui().StepBtn->click();
        ui().StepBtn->click();
        // The tape holds the one byte 0xE7, and the cell below must turn it back into the letter.
        QCOMPARE(form->panel().machine().tape()[0], '\xe7');
        QCOMPARE(form->panel().cellPanel(10)->caption(), QString::fromUtf8("0"));
        QCOMPARE(form->panel().cellPanel(9)->caption(), QString::fromUtf8("ç"));
    }

    // Speed 100, three transitions: the first tick resets, the fourth stops.
    void timedRun()
    {
        // Three rules, each writing 1 and moving right, with the last one halting.
        setProgram(QStringLiteral("001,0,1,>,002\n002,0,1,>,003\n003,0,1,>,DUR"));
        ui().RunBtn->click();
        QCOMPARE(buttons(), QStringLiteral("10111"));
        QCOMPARE(form->panel().timerInterval(), 100);
        // Ticking by hand rather than waiting 100 ms makes the number of ticks exact.
        form->panel().TimerTimer();
        QCOMPARE(form->panel().machine().transitions(), 0u);
        QCOMPARE(buttons(), QStringLiteral("10111"));
        form->panel().TimerTimer();
        form->panel().TimerTimer();
        // After the reset, two ticks made two transitions: the head went from 0 to 2 and the state
        // from 1 to 3.
        QCOMPARE(ui().StatusPanel->caption(), QStringLiteral("Konum: 2   Durum: 3"));
        form->panel().TimerTimer();
        QCOMPARE(buttons(), QStringLiteral("11000"));
        QCOMPARE(tape(0, 4), QStringLiteral("1110"));
        QCOMPARE(messages().last(), QStringLiteral("   normal sonlanma."));
    }

    // Break, two steps, then Run resumes at the speed now in the field.
    void breakStepResume()
    {
        setProgram(QString::fromLatin1(kForever));
        ui().RunBtn->click();
        // This tick resets and the next makes transition 1, so the two steps after Break bring the
        // count to 3.
        form->panel().TimerTimer();
        form->panel().TimerTimer();
        ui().BreakBtn->click();
        QCOMPARE(buttons(), QStringLiteral("11010"));
        ui().StepBtn->click();
        ui().StepBtn->click();
        QCOMPARE(form->panel().machine().transitions(), 3u);
        QCOMPARE(buttons(), QStringLiteral("11010"));
        // Changed while paused. Run must read the field again instead of going on with the old
        // interval of 100.
        ui().SpeedEdit->setText(QStringLiteral("300"));
        ui().RunBtn->click();
        QCOMPARE(buttons(), QStringLiteral("10111"));
        QCOMPARE(form->panel().timerInterval(), 300);
        form->panel().TimerTimer();
        // The first tick after resuming goes straight on to transition 4; a reset would have set
        // the count back.
        QCOMPARE(form->panel().machine().transitions(), 4u);
    }

    void stopWhilePausedThenStepResets()
    {
        setProgram(QString::fromLatin1(kForever));
        ui().StepBtn->click();
        ui().StepBtn->click();
        ui().StopBtn->click();
        QCOMPARE(buttons(), QStringLiteral("11000"));
        // Leaves out the greeting and the start report, which come first.
        QCOMPARE(messages().mid(2), (QStringList{"Program sonlandı:", "   durdurulma."}));
        ui().StepBtn->click();
        QCOMPARE(messages().last(), QStringLiteral("Program çalıştırıldı."));
        // The step after Stop resets the tape and makes no transition, so the 1 written before is
        // gone.
        QCOMPARE(tape(0, 2), QStringLiteral("00"));
    }

    void clearMessagesDuringRun()
    {
        setProgram(QString::fromLatin1(kForever));
        ui().RunBtn->click();
        form->panel().TimerTimer();
        // Empties the box in mid-run; the next tick must go on with transition 1 as if nothing had
        // happened.
        ui().ClearMsgBtn->click();
        QCOMPARE(ui().MsgMemo->toPlainText(), QString());
        form->panel().TimerTimer();
        QCOMPARE(buttons(), QStringLiteral("10111"));
        QCOMPARE(form->panel().machine().transitions(), 1u);
    }

    // Speed 0 on a halting program: start and stop reported inside the click.
    void runToEndInOneClick()
    {
        // The first rule turns each 0 into 1 and moves on. The second halts on the 1 at position 4
        // after a last move, so five 1s remain and the head ends at 5.
        setProgram(QStringLiteral("001,0,1,>,001\n001,1,1,>,DUR"));
        ui().FirstTapeEdit->setText(QStringLiteral("00001"));
        ui().SpeedEdit->setText(QStringLiteral("0"));
        ui().RunBtn->click();
        QCOMPARE(buttons(), QStringLiteral("11000"));
        QCOMPARE(messages(), (QStringList{"Varnok hazır.", "Program çalıştırıldı.", "Program sonlandı:",
                                          "   normal sonlanma."}));
        QCOMPARE(tape(0, 6), QStringLiteral("111110"));
        QCOMPARE(ui().StatusPanel->caption(), QStringLiteral("Konum: 5   Durum: 1"));
    }

    // Speed 0 on a machine that never halts: the run goes on between events
    // with Run and Step disabled, keeps the view moving, and Stop ends it.
    void runToEndStoppedByStop()
    {
        setProgram(QString::fromLatin1(kForever));
        ui().SpeedEdit->setText(QStringLiteral("0"));
        ui().RunBtn->click();
        // The click must return although the machine does not halt; the rest of the run is done
        // from the event loop.
        QVERIFY(form->panel().isRunningToEnd());
        QCOMPARE(buttons(), QStringLiteral("00110"));
        const quint64 afterClick = form->panel().machine().transitions();
        QVERIFY(afterClick > 0);
        // Emptied so that a caption there later can only come from a refresh during the run.
        ui().StatusPanel->setCaption(QString());
        QTRY_VERIFY(form->panel().machine().transitions() > afterClick && !ui().StatusPanel->caption().isEmpty());
        ui().StopBtn->click();
        QVERIFY(!form->panel().isRunningToEnd());
        QVERIFY(!form->panel().machine().isRunning());
        QCOMPARE(buttons(), QStringLiteral("11000"));
        QCOMPARE(messages().mid(2), (QStringList{"Program sonlandı:", "   durdurulma."}));
        const quint64 stoppedAt = form->panel().machine().transitions();
        // Lets any event still waiting from the run be delivered; none of them may make another
        // transition.
        QCoreApplication::processEvents();
        QCOMPARE(form->panel().machine().transitions(), stoppedAt);
    }

    void runToEndPausedByBreak()
    {
        setProgram(QString::fromLatin1(kForever));
        ui().SpeedEdit->setText(QStringLiteral("0"));
        ui().RunBtn->click();
        ui().BreakBtn->click();
        QVERIFY(!form->panel().isRunningToEnd());
        QVERIFY(form->panel().machine().isRunning());
        QCOMPARE(buttons(), QStringLiteral("11010"));
        const quint64 pausedAt = form->panel().machine().transitions();
        ui().StepBtn->click();
        // Exactly one more: the step goes on from the pause and does not reset.
        QCOMPARE(form->panel().machine().transitions(), pausedAt + 1);
    }

    // A next state that is no number: reported once, and the run pauses.
    void badNextStatePausesRun_data()
    {
        QTest::addColumn<QString>("speed");
        QTest::newRow("timed") << "100";
        QTest::newRow("speed 0") << "0";
    }
    void badNextStatePausesRun()
    {
        QFETCH(QString, speed);
        // The rule matches, so the failure comes from reading its next state and not from a
        // missing rule.
        setProgram(QStringLiteral("001,0,1,>,abc"));
        ui().SpeedEdit->setText(speed);
        ui().RunBtn->click();
        // The real ticks: the first resets, the second fails.
        QTRY_COMPARE(dialogs->messages.size(), 1);
        // The timer must be stopped, or each following tick would fail and report again.
        QVERIFY(!form->panel().isTimerActive());
        QCOMPARE(dialogs->messages[0].caption, QStringLiteral("Varnok"));
        QCOMPARE(dialogs->messages[0].type, MsgType::Error);
        QCOMPARE(dialogs->messages[0].text, QStringLiteral("'abc' is not a valid integer value."));
        QCOMPARE(buttons(), QStringLiteral("11010"));
        QVERIFY(form->panel().machine().isRunning());
        // The 1 is on the tape: the symbol is written before the bad next state is found, and it
        // is not taken back.
        QCOMPARE(tape(0, 1), QStringLiteral("1"));
    }

    void badSpeedReported()
    {
        // A new text does not move the focus, so the exit check does not run and Run itself meets
        // the bad value.
        ui().SpeedEdit->setText(QStringLiteral("abc"));
        ui().RunBtn->click();
        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(dialogs->messages[0].caption, QStringLiteral("Varnok"));
        QCOMPARE(dialogs->messages[0].text, QStringLiteral("'abc' is not a valid integer value."));
        QCOMPARE(buttons(), QStringLiteral("11000"));
        // Just the greeting: the run did not start, so no start was reported.
        QCOMPARE(messages().size(), 1);
    }

    void negativeSpeedNeverTicks()
    {
        ui().SpeedEdit->setText(QStringLiteral("-5"));
        ui().RunBtn->click();
        // The run is accepted, but its last flag stays 0 where a timed run that ticks shows 1.
        QCOMPARE(buttons(), QStringLiteral("10110"));
    }

    // A start position that was typed and not checked reaches the reset.
    void startPositionAtReset_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<MsgType>("type");
        QTest::addColumn<QString>("message");
        // The tape's positions run from 0 to 4095, so 4096 is the first one past it.
        QTest::newRow("past the tape") << "4096" << MsgType::Warning << "Konum 0'dan 4095'e kadar bir tamsayı olmalı!";
        QTest::newRow("negative") << "-1" << MsgType::Warning << "Konum 0'dan 4095'e kadar bir tamsayı olmalı!";
        QTest::newRow("no number") << "x" << MsgType::Error << "'x' is not a valid integer value.";
    }
    void startPositionAtReset()
    {
        QFETCH(QString, position);
        QFETCH(MsgType, type);
        QFETCH(QString, message);
        ui().FirstPointEdit->setText(position);
        ui().StepBtn->click();
        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(dialogs->messages[0].type, type);
        // The two failures are told apart: out of range is the program's own warning, while text
        // that is no number is an error under the program's name.
        QCOMPARE(dialogs->messages[0].caption, type == MsgType::Warning ? QStringLiteral("Uyarı") : QStringLiteral("Varnok"));
        QCOMPARE(dialogs->messages[0].text, message);
        QCOMPARE(form->panel().machine().headPos(), 0);
    }

    // A bad start position at the first tick of a timed run abandons that
    // reset with its report, but not the run: the next tick steps from the
    // old head and state on the blanked tape.
    void badStartPositionKeepsTimedRun_data()
    {
        QTest::addColumn<QString>("position");
        QTest::newRow("no number") << "abc";
        QTest::newRow("past the tape") << "4096";
    }
    void badStartPositionKeepsTimedRun()
    {
        QFETCH(QString, position);
        setProgram(QString::fromLatin1(kForever));
        ui().FirstPointEdit->setText(position);
        ui().RunBtn->click();
        QTRY_COMPARE(dialogs->messages.size(), 1);
        QCOMPARE(buttons(), QStringLiteral("10111"));
        QVERIFY(form->panel().machine().isRunning());
        // The two ticks after the failed reset make transitions 1 and 2, starting from the head's
        // old position 0.
        QTRY_COMPARE(form->panel().machine().transitions(), 2u);
        // Later ticks do not try the reset again, so the one report stays the only one.
        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(tape(0, 2), QStringLiteral("10"));
    }

    // The report of a tick's error is a real modal box, and the timed run
    // goes on ticking while it is open: here the start position is no
    // number, so the first tick's reset fails, and the following ticks step
    // on behind the box until it is closed.
    void ticksWhileTickErrorIsOpen()
    {
        delete dialogs; // the real boxes
        dialogs = nullptr;
        QVERIFY(activate(form));
        setProgram(QString::fromLatin1(kForever));
        // Set without leaving the field, so the exit check that turns 250 into 200 does not touch
        // the 10.
        ui().SpeedEdit->setText(QStringLiteral("10"));
        ui().FirstPointEdit->setText(QStringLiteral("abc"));
        QString report;
        // Used twice: first the transition count when the box was first seen, then the number of
        // steps made since.
        quint64 behindTheBox = 0;
        // Stays invalid until the box is first seen, which marks that moment for the watcher.
        QElapsedTimer open;
        QTimer watcher;
        // Runs from the modal box's own event loop, since the test's code is stuck until the box
        // closes.
        connect(&watcher, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (!open.isValid()) {
                open.start();
                report = box->text();
                behindTheBox = form->panel().machine().transitions();
            }
            const quint64 steps = form->panel().machine().transitions() - behindTheBox;
            // Closes the box after 5 steps, or after 5 seconds if the ticks have stopped, so that
            // a failure cannot hang the test.
            if (steps >= 5 || open.elapsed() > 5000) {
                behindTheBox = steps;
                watcher.stop();
                box->buttons().first()->click();
            }
        });
        // Started before the run, because nothing else could close the box once it is open.
        watcher.start(5);
        ui().RunBtn->click();
        // Ten seconds leave room for the watcher's own limit of five.
        QTRY_VERIFY_WITH_TIMEOUT(!watcher.isActive(), 10000);
        QCOMPARE(report, QStringLiteral("'abc' is not a valid integer value."));
        QVERIFY2(behindTheBox >= 5, qPrintable(QStringLiteral("%1 steps behind the box").arg(behindTheBox)));
        // Closing the report must not end the run either.
        QVERIFY(form->panel().isTimerActive());
        ui().StopBtn->click();
    }

    void tapeViewEdges_data()
    {
        QTest::addColumn<int>("head");
        QTest::addColumn<int>("firstVisible");
        QTest::addColumn<int>("lastVisible");
        // Cell i shows position head + i - 10. At head 0 the tape starts in cell 10; at 4095 it
        // ends in cell 10; at 2000 the cells show 1990 to 2010.
        QTest::newRow("first cell") << 0 << 10 << 20;
        QTest::newRow("middle") << 2000 << 0 << 20;
        QTest::newRow("last cell") << 4095 << 0 << 10;
    }
    void tapeViewEdges()
    {
        QFETCH(int, head);
        QFETCH(int, firstVisible);
        QFETCH(int, lastVisible);
        // A reset puts the inscription under the head.
        ui().FirstPointEdit->setText(QString::number(head));
        // One symbol, so finding it in cell 10 shows that the inscription starts at the head and
        // not at position 0.
        ui().FirstTapeEdit->setText(QStringLiteral("X"));
        ui().StepBtn->click();
        form->panel().UpdatePanels();
        for (int i = 0; i < MachinePanel::CellCount; ++i)
            QCOMPARE(!form->panel().cellPanel(i)->isBlank(), i >= firstVisible && i <= lastVisible);
        QCOMPARE(form->panel().cellPanel(10)->caption(), QStringLiteral("X"));
        QCOMPARE(ui().StatusPanel->caption(), QStringLiteral("Konum: %1   Durum: 1").arg(head));
    }

    // A control character on the tape shows in caret notation, never as a
    // blank cell or as nothing; the machine reads the byte itself.
    void controlCharactersInCells_data()
    {
        QTest::addColumn<QString>("inscription");
        QTest::addColumn<QString>("caption");
        // Caret notation flips bit 0x40 of the byte: ESC 0x1B becomes 0x5B, "[", tab 0x09 becomes
        // 0x49, "I", and DEL 0x7F becomes 0x3F, "?".
        QTest::newRow("letter") << QStringLiteral("a") << QStringLiteral("a");
        QTest::newRow("ESC") << QStringLiteral("\x1b") << QStringLiteral("^[");
        QTest::newRow("Ctrl+A") << QStringLiteral("\x01") << QStringLiteral("^A");
        QTest::newRow("tab") << QStringLiteral("\t") << QStringLiteral("^I");
        QTest::newRow("DEL") << QStringLiteral("\x7f") << QStringLiteral("^?");
    }
    void controlCharactersInCells()
    {
        QFETCH(QString, inscription);
        QFETCH(QString, caption);
        ui().FirstPointEdit->setText(QStringLiteral("0"));
        ui().FirstTapeEdit->setText(inscription);
        ui().StepBtn->click();
        form->panel().UpdatePanels();
        QCOMPARE(form->panel().cellPanel(10)->caption(), caption);
        // The caret form is for display; the tape keeps the single raw byte.
        QCOMPARE(form->panel().machine().tape()[0], inscription.toLatin1().at(0));
    }

    void scrollButtons()
    {
        // At either end of the tape the button does nothing: the head neither leaves the tape nor
        // wraps round to the other end.
        ui().LeftBtn->click();
        QCOMPARE(form->panel().machine().headPos(), 0);
        ui().RightBtn->click();
        QCOMPARE(form->panel().machine().headPos(), 1);
        QCOMPARE(ui().StatusPanel->caption(), QStringLiteral("Konum: 1   Durum: 1"));
        form->panel().moveHead(4095);
        ui().RightBtn->click();
        QCOMPARE(form->panel().machine().headPos(), 4095);
        ui().LeftBtn->click();
        QCOMPARE(form->panel().machine().headPos(), 4094);
    }

    // Go to a cell: bad answers warn and ask again; cancelling keeps the head.
    void goTo_data()
    {
        QTest::addColumn<QStringList>("answers"); // "<cancel>" cancels
        QTest::addColumn<int>("head");
        QTest::addColumn<int>("warnings");
        QTest::newRow("last cell") << QStringList{"4095"} << 4095 << 0;
        // 4096, -1 and abc each bring a warning and a new question, and 12 is then accepted: four
        // questions, three warnings.
        QTest::newRow("bad answers") << QStringList{"4096", "-1", "abc", "12"} << 12 << 3;
        QTest::newRow("cancelled") << QStringList{"<cancel>"} << 7 << 0;
        QTest::newRow("bad, then cancelled") << QStringList{"abc", "<cancel>"} << 7 << 1;
    }
    void goTo()
    {
        QFETCH(QStringList, answers);
        QFETCH(int, head);
        QFETCH(int, warnings);
        // A start other than 0 shows that cancelling keeps the head rather than sending it to 0,
        // and that the box offers the current position.
        form->panel().moveHead(7);
        // An empty optional plays the Cancel button. The other branch names its type because the
        // two sides of the conditional need a common one.
        for (const QString &a : answers)
            dialogs->inputs.append(a == QLatin1String("<cancel>") ? std::nullopt : std::optional<QString>(a));
        ui().GoItem->trigger();
        QCOMPARE(form->panel().machine().headPos(), head);
        QCOMPARE(dialogs->messages.size(), warnings);
        for (const auto &m : dialogs->messages) {
            QCOMPARE(m.caption, QStringLiteral("Uyarı"));
            QCOMPARE(m.text, QStringLiteral("Konum 0'dan 4095'e kadar bir tamsayı olmalı!"));
        }
        // Each scripted answer was asked for once, so there was no question after a good answer or
        // a cancel.
        QCOMPARE(dialogs->inputRequests.size(), answers.size());
        const platform::InputRequest &asked = dialogs->inputRequests[0];
        QCOMPARE(asked.caption, QStringLiteral("Git"));
        QCOMPARE(asked.prompt, QStringLiteral("Gitmek istediğiniz konumu giriniz:"));
        QCOMPARE(asked.defaultAnswer, QStringLiteral("7"));
        QCOMPARE(asked.maxLength, 255);
        QCOMPARE(ui().StatusPanel->caption(), QStringLiteral("Konum: %1   Durum: 1").arg(head));
    }

    void goToDoesNothingWhileRunning()
    {
        // After one step the machine is running but paused, and that is already enough to block
        // going to a cell.
        ui().StepBtn->click();
        form->panel().cellPanel(12)->clicked();
        ui().GoItem->trigger();
        QVERIFY(dialogs->inputRequests.isEmpty());
        // The scroll buttons, unlike Go to, still move the head in this state.
        ui().RightBtn->click();
        QCOMPARE(form->panel().machine().headPos(), 1);
    }

    void cellClickGoes()
    {
        dialogs->inputs.append(QStringLiteral("30"));
        QTest::mouseClick(form->panel().cellPanel(10), Qt::LeftButton);
        QCOMPARE(form->panel().machine().headPos(), 30);
    }

    // The exit check, through the focus leaving the field.
    void fieldExit_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("arrowSteps"); // up-down arrow presses before
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        // The speed's upper limit is 5000, so 5001 is dropped for the arrows' current value of
        // 100.
        QTest::newRow("speed above range") << "SpeedEdit" << 0 << "5001" << "100";
        QTest::newRow("speed rounded down") << "SpeedEdit" << 0 << "250" << "200";
        QTest::newRow("speed 0 stays") << "SpeedEdit" << 0 << "0" << "0";
        // Two presses take the speed from 100 to 300, and that value, not the first 100, replaces
        // the bad one.
        QTest::newRow("speed negative") << "SpeedEdit" << 2 << "-100" << "300";
        QTest::newRow("position in range") << "FirstPointEdit" << 0 << "17" << "17";
        QTest::newRow("position above range") << "FirstPointEdit" << 0 << "5000" << "0";
        QTest::newRow("position below range") << "FirstPointEdit" << 0 << "-3" << "0";
        QTest::newRow("position from arrows") << "FirstPointEdit" << 3 << "5000" << "3";
        // A dollar sign marks a hexadecimal number; $10 is 16, which is in range, and the text
        // stays as typed.
        QTest::newRow("hex in range") << "FirstPointEdit" << 0 << "$10" << "$10";
    }
    void fieldExit()
    {
        QFETCH(QString, field);
        QFETCH(int, arrowSteps);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QVERIFY(activate(form));
        auto *edit = form->findChild<QLineEdit *>(field);
        panelprobe::leaveField(edit, arrowSteps, typed, ui().FirstTapeEdit);
        QCOMPARE(edit->text(), after);
        // Values out of range are put right without a box; text that is no number is reported, as
        // fieldExitNotANumber checks.
        QVERIFY(dialogs->messages.isEmpty());
    }

    // Opening a menu with the mouse and closing it with Escape does not
    // leave the field: the focus never went to another control.
    void fieldKeptThroughMenu_data()
    {
        QTest::addColumn<QString>("typed");
        // Both values would show a wrongly run exit check: 250 would turn into 200, and abc would
        // bring up an error box.
        QTest::newRow("off the increment") << "250";
        QTest::newRow("not a number") << "abc";
    }
    void fieldKeptThroughMenu()
    {
        QFETCH(QString, typed);
        QVERIFY(activate(form));
        ui().SpeedEdit->setFocus();
        ui().SpeedEdit->setText(typed);
        QMenuBar *bar = form->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(ui().FileMenu->menuAction()).center());
        QTRY_VERIFY(QApplication::activePopupWidget());
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // With the menu closed, the bar itself may still hold the keyboard focus; a second Escape
        // gives it back to the field.
        if (QApplication::focusWidget() == bar)
            QTest::keyClick(bar, Qt::Key_Escape);
        QCOMPARE(ui().SpeedEdit->text(), typed);
        QVERIFY(dialogs->messages.isEmpty());
        QCOMPARE(QApplication::focusWidget(), ui().SpeedEdit);
    }

    void fieldExitNotANumber()
    {
        QVERIFY(activate(form));
        ui().SpeedEdit->setFocus();
        ui().SpeedEdit->setText(QStringLiteral("1 0"));
        ui().CodeMemo->setFocus();
        QCOMPARE(dialogs->texts(), QStringList{"'1 0' is not a valid integer value."});
        // Text that is no number is reported but left in place, so the user can correct it.
        QCOMPARE(ui().SpeedEdit->text(), QStringLiteral("1 0"));
    }

    void upDownArrows()
    {
        controls::UpDown *ud = ui().SpeedUD;
        // The control is 23 high, so y 5 falls on the upper arrow and y 18 on the lower.
        QTest::mouseClick(ud, Qt::LeftButton, {}, QPoint(7, 5)); // upper half
        QCOMPARE(ud->position(), 200);
        QCOMPARE(ui().SpeedEdit->text(), QStringLiteral("200"));
        QTest::mouseClick(ud, Qt::LeftButton, {}, QPoint(7, 18));
        QTest::mouseClick(ud, Qt::LeftButton, {}, QPoint(7, 18));
        QTest::mouseClick(ud, Qt::LeftButton, {}, QPoint(7, 18));
        // Three clicks from 200 would go to -100; the position stops at 0.
        QCOMPARE(ud->position(), 0); // no wrap below the minimum
        // One more step of 100 would give 5050, so the Up key stops at the maximum of 5000, and a
        // second press changes nothing.
        ud->setPosition(4950);
        QTest::keyClick(ui().SpeedEdit, Qt::Key_Up);
        QCOMPARE(ui().SpeedEdit->text(), QStringLiteral("5000"));
        QTest::keyClick(ui().SpeedEdit, Qt::Key_Up);
        QCOMPARE(ud->position(), 5000);
    }

    void powerOff_data()
    {
        QTest::addColumn<MsgResult>("answer");
        QTest::addColumn<bool>("closed");
        QTest::newRow("yes") << MsgResult::Yes << true;
        QTest::newRow("no") << MsgResult::No << false;
    }
    void powerOff()
    {
        QFETCH(MsgResult, answer);
        QFETCH(bool, closed);
        // The answer goes to the question; after No the program opens a second box with a warning.
        dialogs->answers.append(answer);
        ui().ExitItem->trigger();
        QCOMPARE(form->isVisible(), !closed);
        QCOMPARE(dialogs->messages[0].caption, QStringLiteral("Onay"));
        QCOMPARE(dialogs->messages[0].buttons, platform::MsgButtons::YesNo);
        QCOMPARE(dialogs->messages[0].text, QStringLiteral("Makineyi kaptmak istediğinizden emin misiniz?"));
        if (closed) {
            QCOMPARE(dialogs->messages.size(), 1);
        } else {
            QCOMPARE(dialogs->messages.size(), 2);
            QCOMPARE(dialogs->messages[1].caption, QStringLiteral("Uyarı"));
            QCOMPARE(dialogs->messages[1].text, QStringLiteral("Lütfen emin olmadığınız sürece basmayın."));
        }
    }

    // Help's contents: an information box that explains the rule line.
    void contents()
    {
        ui().ContentsItem->trigger();
        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(dialogs->messages[0].caption, QStringLiteral("Bilgi"));
        QCOMPARE(dialogs->messages[0].type, platform::MsgType::Information);
        QVERIFY(dialogs->messages[0].text.contains(QStringLiteral("001,0,1,>,002")));
    }

    // Closing the window in the middle of a run at speed 0 ends the run.
    void closeDuringRunToEnd()
    {
        setProgram(QString::fromLatin1(kForever));
        ui().SpeedEdit->setText(QStringLiteral("0"));
        ui().RunBtn->click();
        // Closing hides the window but must not delete it: the checks below and cleanup still use
        // it.
        form->close();
        QVERIFY(!form->panel().isRunningToEnd());
        const quint64 closedAt = form->panel().machine().transitions();
        QCoreApplication::processEvents();
        QCOMPARE(form->panel().machine().transitions(), closedAt);
    }

    // The title picture under the editor shows once the editor is hidden.
    void imageUnderEditor()
    {
        ui().CodeMemo->hide();
        // The picture is larger than its label of 217 by 116, so it has to be scaled to fit. The
        // size is taken independently of the screen's pixel ratio.
        QCOMPARE(ui().Image->pixmap().deviceIndependentSize(), QSizeF(400, 300));
        QVERIFY(ui().Image->hasScaledContents());
    }

    void aboutBox()
    {
        TAboutBox box;
        // The menu command shows the box this pointer names, so the test can reach the widgets of
        // its own box.
        form->AboutBox = &box;
        // The picture of 400 by 300 with a one-pixel border on each side.
        QCOMPARE(box.size(), QSize(402, 302));
        QCOMPARE(box.ui().Amblem->geometry(), QRect(1, 1, 400, 300));
        bool clicked = false;
        // Queued before the command, because triggering it does not return until the box closes;
        // the call then runs in the box's event loop.
        QTimer::singleShot(0, &box, [&] {
            QVERIFY(box.isVisible() && box.isModal());
            QCOMPARE(box.ui().Amblem->pixmap().deviceIndependentSize(), QSizeF(400, 300));
            // A click on the picture is what closes the box and lets the trigger below return.
            QTest::mouseClick(box.ui().Amblem, Qt::LeftButton);
            clicked = true;
        });
        ui().AboutItem->trigger();
        // A check that fails inside the lambda returns from the lambda alone, so the flag shows
        // that it ran to its end.
        QVERIFY(clicked);
        QVERIFY(!box.isVisible());
    }
};

// The moc output is included after this because a class with Q_OBJECT is defined in a source file
// and not in a header.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
