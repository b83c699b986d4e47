// What a screen reader needs of both editions that the offscreen platform
// can show: the run keys from a field, the spoken results of runs and
// steps with the limit of a timed run, one click for a reader's several
// presses, the text a line edit gives for every offset and boundary
// (answered, not spun on). The events a reader gets need a real
// accessibility bus: tests/x11/test_accessibility reads them, and
// tests/x11/test_orca hears what the real reader makes of them.

#include <QtTest>

#include "codewindow/codewinunit.h"
#include "controls/announcer.h"
#include "controls/panel.h"
#include "controls/speedbutton.h"
#include "mainwindow/liteunit.h"
#include "mainwindow/mainunit.h"
#include "platform/application.h"
#include "support/panelprobe.h"
#include "support/scripteddialogs.h"
#include "ui_liteunit.h"
#include "ui_mainunit.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

using namespace mainwindow;

namespace {

const QString kTwoOnes = QStringLiteral("001,0,1,>,002\n002,0,1,>,dur");

// One edition's window with what the tests reach in it.
struct Window {
    std::unique_ptr<QMainWindow> form;
    MachinePanel *panel = nullptr;
    QPlainTextEdit *editor = nullptr;
    QStringList spoken;

    explicit Window(const QString &edition)
    {
        if (edition == QLatin1String("Varnok")) {
            auto *full = new TMainForm;
            form.reset(full);
            panel = &full->panel();
            editor = full->ui().CodeMemo;
        } else {
            auto *lite = new lite::TMainForm;
            form.reset(lite);
            panel = &lite->panel();
            editor = lite->ui().CodesMemo;
        }
        QObject::connect(panel->announcer(), &controls::Announcer::spoken,
                         [this](const QString &text) { spoken << text; });
        form->show();
    }

    template <class T>
    T *find(const char *name) const
    {
        return form->findChild<T *>(QLatin1String(name));
    }

    void key(Qt::Key key, QWidget *field) { QTest::keyClick(field, key); }

    // Run, Step, Break, Stop enabled and the timer on, as five 0/1 flags.
    QString buttons() const
    {
        QString flags;
        for (const char *name : {"RunBtn", "StepBtn", "BreakBtn", "StopBtn"})
            flags += find<controls::SpeedButton>(name)->isEnabled() ? u'1' : u'0';
        return flags + (panel->isTimerActive() ? u'1' : u'0');
    }
};

// Ends the test process if the call it guards has not returned in time: a
// query that spins would otherwise hang the test for good.
class Watchdog {
public:
    Watchdog(int ms, QString what)
        : m_what(std::move(what)), m_thread([this, ms] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_done.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_finished; })) {
                  std::fprintf(stderr, "FAIL: no answer within %d ms: %s\n", ms, qPrintable(m_what));
                  std::fflush(stderr);
                  std::_Exit(1);
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }

private:
    QString m_what;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

} // namespace

class TestScreenReader : public QObject {
    Q_OBJECT

    ScriptedDialogs *dialogs = nullptr;

private slots:
    void initTestCase()
    {
        platform::initApplication(*static_cast<QApplication *>(QCoreApplication::instance()),
                                  QStringLiteral("Varnok"));
    }

    void init() { dialogs = new ScriptedDialogs; }

    void cleanup()
    {
        delete dialogs;
        dialogs = nullptr;
    }

    // Each run key from a field of each edition: it acts as its button's
    // click while the button is enabled, and says why not otherwise; each
    // result is spoken.
    void runKeys_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("buttons");
        QTest::addColumn<qint32>("head");
        QTest::addColumn<QString>("lastSpoken");
        for (const char *edition : {"Varnok", "VarnokLite"}) {
            QTest::addRow("%s F8 resets", edition)
                << edition << "8" << "11010" << 0 << "Program çalıştırıldı. Konum 0, durum 1.";
            QTest::addRow("%s F8 twice steps once", edition)
                << edition << "88" << "11010" << 1
                << "Durum 1, okunan 0, yazılan 1, sağa, sonraki durum 2. Konum 1.";
            QTest::addRow("%s F8 thrice stops", edition)
                << edition << "888" << "11000" << 2 << "Program sonlandı: normal sonlanma. Konum 2, durum 2.";
            QTest::addRow("%s F6 stops a paused run", edition)
                << edition << "86" << "11000" << 0 << "Program sonlandı: durdurulma. Konum 0, durum 1.";
            QTest::addRow("%s F7 while idle", edition) << edition << "7" << "11000" << 0 << "Kır şu an kullanılamaz.";
            QTest::addRow("%s F6 while idle", edition) << edition << "6" << "11000" << 0 << "Durdur şu an kullanılamaz.";
            QTest::addRow("%s F9 then F7 breaks", edition)
                << edition << "97" << "11010" << 0 << "Program duraklatıldı. Konum 0, durum 1.";
        }
        QTest::addRow("Varnok F9 at speed 0 runs to the end")
            << "Varnok" << "09" << "11000" << 2 << "Program sonlandı: normal sonlanma. Konum 2, durum 2.";
    }

    void runKeys()
    {
        QFETCH(QString, edition);
        QFETCH(QString, keys);
        QFETCH(QString, buttons);
        QFETCH(qint32, head);
        QFETCH(QString, lastSpoken);
        Window window(edition);
        QVERIFY(panelprobe::activate(window.form.get()));
        window.editor->setPlainText(kTwoOnes);
        auto *speed = window.find<QLineEdit>("SpeedEdit");
        // A field has the focus: the keys work from any of them.
        auto *field = window.find<QLineEdit>("FirstTapeEdit");
        field->setFocus();
        for (const QChar key : keys) {
            if (key == u'0') {
                speed->setText(QStringLiteral("0"));
                continue;
            }
            // A timed run's first tick would reset it: the speed is slow
            // enough that none comes before the next key.
            if (key == u'9' && speed->text() != QLatin1String("0"))
                speed->setText(QStringLiteral("5000"));
            window.key(Qt::Key(Qt::Key_F1 + key.digitValue() - 1), field);
        }
        QCOMPARE(window.buttons(), buttons);
        QCOMPARE(window.panel->machine().headPos(), head);
        QVERIFY2(!window.spoken.isEmpty(), "nothing spoken");
        QCOMPARE(window.spoken.last(), lastSpoken);
        QVERIFY(field->hasFocus());
    }

    // The reading key: the position, the state, the cells in view with the
    // head's marked, the last report; the same in both editions.
    void readingKey_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::newRow("Varnok") << "Varnok";
        QTest::newRow("VarnokLite") << "VarnokLite";
    }

    void readingKey()
    {
        QFETCH(QString, edition);
        Window window(edition);
        QVERIFY(panelprobe::activate(window.form.get()));
        window.editor->setPlainText(kTwoOnes);
        window.key(Qt::Key_F5, window.editor);
        QCOMPARE(window.spoken.last(), QStringLiteral("Konum 0, durum 1. Hücre 0 ile 10 arası: kafa altında 0, 0, 0, "
                                                      "0, 0, 0, 0, 0, 0, 0, 0. Henüz rapor yok."));
        for (int i = 0; i < 3; ++i)
            window.key(Qt::Key_F8, window.editor);
        window.key(Qt::Key_F5, window.editor);
        const QStringList ahead(10, QStringLiteral("0"));
        QCOMPARE(window.spoken.last(), QStringLiteral("Konum 2, durum 2. Hücre 0 ile 12 arası: 1, 1, kafa altında 0, ")
                                           + ahead.join(QStringLiteral(", "))
                                           + QStringLiteral(". Son rapor: Program sonlandı: normal sonlanma."));
    }

    // Git while a run is prepared does nothing, as it should, and says why
    // rather than nothing; on a stopped machine it asks as before.
    void goToWhileRunningIsSpoken()
    {
        Window window(QStringLiteral("Varnok"));
        auto &full = static_cast<TMainForm &>(*window.form);
        window.editor->setPlainText(kTwoOnes);
        full.ui().StepBtn->click();
        full.ui().GoItem->trigger();
        QVERIFY(dialogs->inputRequests.isEmpty());
        QCOMPARE(window.spoken.last(), QStringLiteral("Git: makine çalışırken kafa taşınamaz; önce Durdur (F6)."));
        full.ui().StopBtn->click();
        dialogs->inputs << QStringLiteral("5");
        full.ui().GoItem->trigger();
        QCOMPARE(dialogs->inputRequests.size(), 1);
        QCOMPARE(window.panel->machine().headPos(), 5);
    }

    // In the code window Tab types a tab, as the editor does, and says what
    // it does to a rule line; Escape closes the window, and the keyboard
    // is back in the main window's editor.
    void codeWindowKeys()
    {
        Window window(QStringLiteral("Varnok"));
        auto &full = static_cast<TMainForm &>(*window.form);
        codewindow::TCodeWindow code;
        full.attachCodeWindow(&code);
        QStringList spoken;
        auto *announcer = code.findChild<controls::Announcer *>();
        QVERIFY(announcer);
        connect(announcer, &controls::Announcer::spoken, [&](const QString &text) { spoken << text; });
        full.ui().CodeWindowItem->trigger();
        QVERIFY(panelprobe::activate(&code));
        code.CodeMemo->setFocus();
        QTest::keyClick(code.CodeMemo, Qt::Key_Tab);
        QVERIFY(code.CodeMemo->toPlainText().contains(u'\t'));
        QCOMPARE(spoken.size(), 1);
        QVERIFY2(spoken.first().startsWith(QStringLiteral("Sekme karakteri yazıldı")), qPrintable(spoken.first()));
        QTest::keyClick(code.CodeMemo, Qt::Key_Escape);
        QVERIFY(code.isHidden());
        QVERIFY(full.ui().CodeMemo->isVisible());
        QCOMPARE(full.focusWidget(), full.ui().CodeMemo);
    }

    // A timed run one step a millisecond: its steps are spoken at most once
    // a second, the latest of them; Break is spoken at once.
    void timedRunSpeaksOnceASecond()
    {
        Window window(QStringLiteral("Varnok"));
        window.editor->setPlainText(QString::fromLatin1(panelprobe::kForever));
        window.find<QLineEdit>("SpeedEdit")->setText(QStringLiteral("1"));
        window.find<controls::SpeedButton>("RunBtn")->click();
        QTest::qWait(2500);
        // The start, and a step at each full second: two or three notices,
        // where a notice a step would be hundreds.
        const qsizetype during = window.spoken.size();
        QVERIFY2(during >= 2 && during <= 4, qPrintable(window.spoken.join(u'|')));
        QVERIFY2(window.spoken.last().startsWith(QStringLiteral("Durum ")), qPrintable(window.spoken.last()));
        QVERIFY(window.panel->machine().transitions() > 100);
        window.find<controls::SpeedButton>("BreakBtn")->click();
        QCOMPARE(window.spoken.size(), during + 1);
        QVERIFY(window.spoken.last().startsWith(QStringLiteral("Program duraklatıldı. Konum ")));
        // Nothing waits to be spoken after the break.
        QTest::qWait(1200);
        QCOMPARE(window.spoken.size(), during + 1);
    }

    // A reader's press arrives as mouse clicks, a press action or both
    // within milliseconds: one click. Two press actions are two clicks, and
    // so is a click after the time.
    void onePressOneClick_data()
    {
        QTest::addColumn<QString>("presses");
        QTest::addColumn<int>("clicks");
        // m: a mouse click, a: the press action, w: a wait longer than the
        // time in which a press is the same press.
        QTest::newRow("mouse") << "m" << 1;
        QTest::newRow("action") << "a" << 1;
        QTest::newRow("mouse, mouse, action (a reader's click)") << "mma" << 1;
        QTest::newRow("action, mouse") << "am" << 1;
        QTest::newRow("action, action") << "aa" << 2;
        QTest::newRow("mouse, wait, action") << "mwa" << 2;
        QTest::newRow("mouse, wait, mouse") << "mwm" << 2;
    }

    void onePressOneClick()
    {
        QFETCH(QString, presses);
        QFETCH(int, clicks);
        QWidget window;
        auto *button = new controls::SpeedButton(&window);
        button->setGeometry(10, 10, 25, 24);
        int clicked = 0;
        connect(button, &QAbstractButton::clicked, [&] { ++clicked; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(button);
        QVERIFY(iface && iface->actionInterface());
        for (const QChar press : presses) {
            if (press == u'm')
                QTest::mouseClick(button, Qt::LeftButton);
            else if (press == u'a')
                iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            else
                QTest::qWait(controls::SpeedButton::SamePressMs + 100);
            QCoreApplication::processEvents();
        }
        QCOMPARE(clicked, clicks);
    }

    // A plain text edit's lines as a reader reviewing the window finds
    // them: each line (as shown: a long line of the message box wrapped)
    // at a height of its own, below the one before, its characters side by
    // side on it, and the whole text read back from the lines. A line the
    // editor has scrolled out of view lies outside the window, so that it
    // is not read over the controls beneath the editor.
    void plainTextLines_data()
    {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("toEnd");
        QTest::addColumn<int>("minLines");
        QTest::addColumn<bool>("someHidden");
        QStringList rules;
        for (int i = 1; i <= 20; ++i)
            rules << QStringLiteral("%1,0,1,>,%2").arg(i, 3, 10, QLatin1Char('0')).arg(i + 1, 3, 10, QLatin1Char('0'));
        QTest::newRow("program") << "CodeMemo" << kTwoOnes + QStringLiteral("\n\n  003,0,0,<,dur") << false << 3 << false;
        QTest::newRow("long program at its end") << "CodeMemo" << rules.join(u'\n') << true << 20 << true;
        QTest::newRow("messages, one wrapped")
            << "MsgMemo"
            << QStringLiteral("Varnok hazır.\nProgram sonlandı: normal sonlanma, bu satır kutuya sığmayacak kadar uzun.\nson")
            << false << 4 << false;
    }

    void plainTextLines()
    {
        QFETCH(QString, memo);
        QFETCH(QString, text);
        QFETCH(bool, toEnd);
        QFETCH(int, minLines);
        QFETCH(bool, someHidden);
        Window window(QStringLiteral("Varnok"));
        QVERIFY(panelprobe::activate(window.form.get()));
        auto *edit = window.find<QPlainTextEdit>(memo.toLatin1().constData());
        QVERIFY(edit);
        edit->setPlainText(text);
        edit->moveCursor(toEnd ? QTextCursor::End : QTextCursor::Start);
        edit->ensureCursorVisible();
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(iface);
        QAccessibleTextInterface *textIface = iface->textInterface();
        QVERIFY(textIface);
        QCOMPARE(textIface->characterCount(), int(text.size()));
        const QRect viewport(edit->viewport()->mapToGlobal(QPoint(0, 0)), edit->viewport()->size());
        const QRect frame = window.form->frameGeometry();
        // The lines as a reader walks them: from each line's end on.
        QString readBack;
        int lines = 0;
        int hidden = 0;
        int lastStart = -1;
        int lastTop = INT_MIN;
        bool shownSeen = false;
        bool belowSeen = false;
        for (int offset = 0; offset < text.size();) {
            int start = -1;
            int end = -1;
            const QString line = textIface->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
            QVERIFY2(start >= 0 && start <= offset && end >= start,
                     qPrintable(QStringLiteral("line at %1: %2-%3").arg(offset).arg(start).arg(end)));
            QCOMPARE(line, text.mid(start, end - start));
            offset = std::max(end, offset + 1);
            if (start == lastStart)
                continue;
            lastStart = start;
            if (start > 0 && text.at(start - 1) == u'\n')
                readBack += u'\n';
            readBack += line;
            if (line.isEmpty())
                continue;
            ++lines;
            const QRect first = textIface->characterRect(start);
            QVERIFY2(first.height() > 0, qPrintable(line));
            if (!viewport.intersects(first)) {
                // Out of view: outside the window, above it before the lines
                // in view, below it after them.
                ++hidden;
                if (shownSeen) {
                    belowSeen = true;
                    QVERIFY2(first.top() > frame.bottom(), qPrintable(line));
                } else {
                    QVERIFY2(first.bottom() < frame.top(), qPrintable(line));
                }
                continue;
            }
            QVERIFY2(!belowSeen, qPrintable(line));
            shownSeen = true;
            QVERIFY2(first.top() > lastTop, qPrintable(QStringLiteral("%1 at %2, the line before at %3")
                                                           .arg(line).arg(first.top()).arg(lastTop)));
            lastTop = first.top();
            int left = first.left();
            for (int at = start; at < end; ++at) {
                const QRect character = textIface->characterRect(at);
                QCOMPARE(character.top(), first.top());
                QVERIFY(character.left() >= left);
                QVERIFY(viewport.contains(character.topLeft()));
                left = character.left();
            }
            // Where the reader points at a character, that character is.
            const int inside = start + (end - start) / 2;
            const QRect middle = textIface->characterRect(inside);
            if (middle.width() > 1)
                QCOMPARE(textIface->offsetAtPoint(middle.center()), inside);
        }
        QCOMPARE(readBack, text);
        QVERIFY2(lines >= minLines, qPrintable(QString::number(lines)));
        QCOMPARE(hidden > 0, someHidden);
        QVERIFY(shownSeen);
    }

    // A plain text edit's pieces before and after an offset are the next
    // ones along (never the same piece again, as Qt's own answers give at
    // a line's end), and an offset past the end is answered as the end.
    void plainTextPieces_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("boundary");
        QTest::addColumn<QString>("piece");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        const int word = QAccessible::WordBoundary;
        const int character = QAccessible::CharBoundary;
        const int line = QAccessible::LineBoundary;
        // The text: "001,0,1,>,002\n002,0,1,>,dur".
        QTest::newRow("line at the first") << "at" << 5 << line << "001,0,1,>,002" << 0 << 13;
        QTest::newRow("line at a line break") << "at" << 13 << line << "001,0,1,>,002" << 0 << 13;
        QTest::newRow("line after the first") << "after" << 0 << line << "002,0,1,>,dur" << 14 << 27;
        QTest::newRow("line after, from a line break") << "after" << 13 << line << "002,0,1,>,dur" << 14 << 27;
        QTest::newRow("line before the second") << "before" << 14 << line << "001,0,1,>,002" << 0 << 13;
        QTest::newRow("line before the first") << "before" << 3 << line << "" << 0 << 0;
        QTest::newRow("line after the last") << "after" << 20 << line << "" << 27 << 27;
        QTest::newRow("line past the end") << "at" << 99 << line << "002,0,1,>,dur" << 14 << 27;
        QTest::newRow("word after a line's last") << "after" << 11 << word << "002" << 14 << 17;
        QTest::newRow("word past the end") << "at" << 99 << word << "dur" << 24 << 27;
        QTest::newRow("character at a line break") << "at" << 13 << character << "\n" << 13 << 14;
        QTest::newRow("character at the end") << "at" << 27 << character << "" << 27 << 27;
        QTest::newRow("character before the end") << "before" << 27 << character << "r" << 26 << 27;
        QTest::newRow("character past the end") << "at" << 99 << character << "" << 27 << 27;
    }

    void plainTextPieces()
    {
        QFETCH(QString, query);
        QFETCH(int, offset);
        QFETCH(int, boundary);
        QFETCH(QString, piece);
        QFETCH(int, start);
        QFETCH(int, end);
        Window window(QStringLiteral("Varnok"));
        window.editor->setPlainText(kTwoOnes);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(window.editor);
        QVERIFY(iface && iface->textInterface());
        QAccessibleTextInterface *textIface = iface->textInterface();
        int gotStart = -1;
        int gotEnd = -1;
        QString got;
        {
            const Watchdog watchdog(20000, QStringLiteral("%1 offset %2").arg(query).arg(offset));
            const auto type = QAccessible::TextBoundaryType(boundary);
            if (query == QLatin1String("at"))
                got = textIface->textAtOffset(offset, type, &gotStart, &gotEnd);
            else if (query == QLatin1String("before"))
                got = textIface->textBeforeOffset(offset, type, &gotStart, &gotEnd);
            else
                got = textIface->textAfterOffset(offset, type, &gotStart, &gotEnd);
        }
        QCOMPARE(got, piece);
        QCOMPARE(gotStart, start);
        QCOMPARE(gotEnd, end);
    }

    // Text a reader puts into an editor goes in by the editor's own rules,
    // as typing does: a program editor holds only what the code page holds;
    // the message box, read-only, takes nothing.
    void plainTextEdits_data()
    {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("after");
        QTest::newRow("a rule line replaced")
            << "CodeMemo" << 14 << 27 << "002,1,1,<,dur" << "001,0,1,>,002\n002,1,1,<,dur";
        QTest::newRow("a letter outside the code page")
            << "CodeMemo" << 0 << 0 << QStringLiteral("Ωş") << QStringLiteral("?ş") + kTwoOnes;
        QTest::newRow("the whole program") << "CodeMemo" << 0 << 27 << "001,0,0,<,dur" << "001,0,0,<,dur";
        QTest::newRow("the message box") << "MsgMemo" << 0 << 0 << "yeni " << "Varnok hazır.";
    }

    void plainTextEdits()
    {
        QFETCH(QString, memo);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, inserted);
        QFETCH(QString, after);
        Window window(QStringLiteral("Varnok"));
        window.editor->setPlainText(kTwoOnes);
        auto *edit = window.find<QPlainTextEdit>(memo.toLatin1().constData());
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(iface && iface->editableTextInterface());
        iface->editableTextInterface()->replaceText(start, end, inserted);
        QCOMPARE(edit->toPlainText(), after);
        QCOMPARE(iface->text(QAccessible::Value), after);
    }

    // A reader scrolling a line of the program into view sees it there, and
    // the caret stays where the user left it.
    void plainTextScroll()
    {
        Window window(QStringLiteral("Varnok"));
        QVERIFY(panelprobe::activate(window.form.get()));
        QStringList rules;
        for (int i = 1; i <= 30; ++i)
            rules << QStringLiteral("%1,0,1,>,%2").arg(i, 3, 10, QLatin1Char('0')).arg(i + 1, 3, 10, QLatin1Char('0'));
        window.editor->setPlainText(rules.join(u'\n'));
        window.editor->moveCursor(QTextCursor::Start);
        QAccessibleTextInterface *textIface = QAccessible::queryAccessibleInterface(window.editor)->textInterface();
        QVERIFY(textIface);
        const QRect viewport(window.editor->viewport()->mapToGlobal(QPoint(0, 0)), window.editor->viewport()->size());
        const int line25 = 24 * 14;
        QVERIFY(!viewport.intersects(textIface->characterRect(line25)));
        textIface->scrollToSubstring(line25, line25 + 13);
        QVERIFY(viewport.contains(textIface->characterRect(line25)));
        QCOMPARE(textIface->cursorPosition(), 0);
        // And back up to the first line.
        textIface->scrollToSubstring(0, 1);
        QVERIFY(viewport.contains(textIface->characterRect(0)));
    }

    // A line edit's text for every boundary, at the end of the text too,
    // where Qt's own answer for a word spins for ever; and one run of
    // attributes over the whole text, without which a reader cuts the
    // value's last character.
    void lineEditText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("boundary");
        QTest::addColumn<QString>("piece");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        const int word = QAccessible::WordBoundary;
        const int character = QAccessible::CharBoundary;
        const int line = QAccessible::LineBoundary;
        const int sentence = QAccessible::SentenceBoundary;
        QTest::newRow("word at the end of 100") << "100" << "at" << 3 << word << "100" << 0 << 3;
        QTest::newRow("word inside 100") << "100" << "at" << 1 << word << "100" << 0 << 3;
        QTest::newRow("word at the end of a name") << "isimsiz.vnk" << "at" << 11 << word << "vnk" << 8 << 11;
        QTest::newRow("the dot of a name") << "isimsiz.vnk" << "at" << 7 << word << "." << 7 << 8;
        QTest::newRow("last of two words") << "bir iki" << "at" << 7 << word << "iki" << 4 << 7;
        QTest::newRow("the space between") << "bir iki" << "at" << 3 << word << " " << 3 << 4;
        QTest::newRow("word past the end") << "100" << "at" << 9 << word << "100" << 0 << 3;
        QTest::newRow("word in an empty field") << "" << "at" << 0 << word << "" << 0 << 0;
        QTest::newRow("sentence at the end") << "111" << "at" << 3 << sentence << "111" << 0 << 3;
        QTest::newRow("character at the end") << "100" << "at" << 3 << character << "" << 3 << 3;
        QTest::newRow("last character") << "100" << "at" << 2 << character << "0" << 2 << 3;
        QTest::newRow("line at the end") << "1 0 1" << "at" << 5 << line << "1 0 1" << 0 << 5;
        QTest::newRow("line in an empty field") << "" << "at" << 0 << line << "" << 0 << 0;
        QTest::newRow("word before the end") << "a b" << "before" << 3 << word << "b" << 2 << 3;
        QTest::newRow("word before the first") << "a b" << "before" << 0 << word << "" << 0 << 0;
        QTest::newRow("word after the first") << "a b" << "after" << 0 << word << " " << 1 << 2;
        QTest::newRow("word after the end") << "a b" << "after" << 3 << word << "" << 3 << 3;
        QTest::newRow("character before the end") << "100" << "before" << 3 << character << "0" << 2 << 3;
        QTest::newRow("line after the end") << "100" << "after" << 3 << line << "" << 3 << 3;
    }

    void lineEditText()
    {
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(int, offset);
        QFETCH(int, boundary);
        QFETCH(QString, piece);
        QFETCH(int, start);
        QFETCH(int, end);
        // The name field of a window, as a reader finds it.
        Window window(QStringLiteral("Varnok"));
        auto *edit = window.find<QLineEdit>("ProgNameEdit");
        edit->setText(text);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(iface);
        QAccessibleTextInterface *textIface = iface->textInterface();
        QVERIFY(textIface);
        int gotStart = -1;
        int gotEnd = -1;
        QString got;
        {
            const Watchdog watchdog(20000, QStringLiteral("%1 text %2 offset %3").arg(query, text).arg(offset));
            const auto type = QAccessible::TextBoundaryType(boundary);
            if (query == QLatin1String("at"))
                got = textIface->textAtOffset(offset, type, &gotStart, &gotEnd);
            else if (query == QLatin1String("before"))
                got = textIface->textBeforeOffset(offset, type, &gotStart, &gotEnd);
            else
                got = textIface->textAfterOffset(offset, type, &gotStart, &gotEnd);
        }
        QCOMPARE(got, piece);
        QCOMPARE(gotStart, start);
        QCOMPARE(gotEnd, end);
        for (int at = 0; at <= text.size(); ++at) {
            textIface->attributes(at, &gotStart, &gotEnd);
            QCOMPARE(gotStart, 0);
            QCOMPARE(gotEnd, int(text.size()));
        }
        QCOMPARE(iface->text(QAccessible::Value), text);
    }
};

QTEST_MAIN(TestScreenReader)
#include "test_screenreader.moc"
