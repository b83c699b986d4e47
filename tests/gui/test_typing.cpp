// Keys and typed text in both editions' windows, as the rules on the
// application make them: Alt with a key types nothing into any field or
// editor while the menu's accelerators still work, Enter presses the focused
// push button, and a field holds only what the Turkish code page holds.

#include <QtTest>

#include "codewindow/codewinunit.h"
#include "mainwindow/liteunit.h"
#include "mainwindow/mainunit.h"
#include "platform/application.h"
#include "platform/codepage.h"
#include "support/panelprobe.h"
#include "support/scripteddialogs.h"
#include "ui_liteunit.h"
#include "ui_mainunit.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace mainwindow;
using namespace codewindow;

using panelprobe::activate;
using panelprobe::setTextOf;

// Drives both main windows and the code window with synthetic keys, pastes and drops, then
// compares the text, menus, dialogs and machine state that result. Each test pairs with a _data
// slot whose rows name a window and a field or key. init builds a new set of windows for each row
// and cleanup deletes it, so rows share only the application set up once in initTestCase. Most
// rows go through focusField, which shows the window and returns the field only once it has the
// focus; the input is then sent to that widget.
enum class Window { Varnok, Lite, CodeWindow };
enum class Gesture { Typed, CtrlV, ShiftInsert, MenuPaste, Drop };
// The test tables carry these types as QVariant values through addColumn and QFETCH, which needs
// them known to the meta-type system.
Q_DECLARE_METATYPE(Window)
Q_DECLARE_METATYPE(Gesture)
Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {

// Used in the row labels. The return after the switch serves only a value outside the enum; with
// no default case, the compiler can still warn of a window added without a name.
const char *windowName(Window w)
{
    switch (w) {
    case Window::Varnok: return "Varnok";
    case Window::Lite: return "VarnokLite";
    case Window::CodeWindow: return "code window";
    }
    return "";
}

// The fields and editors of each window, by name.
QList<std::pair<Window, QString>> allFields()
{
    QList<std::pair<Window, QString>> fields;
    // These strings are object names looked up with findChild, so renaming a widget in a form
    // breaks the rows at run time, not at compile time. The program editor is CodeMemo here and
    // CodesMemo in the Lite list.
    for (const char *name : {"ProgNameEdit", "CodeMemo", "SpeedEdit", "FirstPointEdit", "FirstTapeEdit"})
        fields.append({Window::Varnok, QLatin1String(name)});
    for (const char *name : {"ProgNameEdit", "CodesMemo", "SpeedEdit", "FirstPointEdit", "FirstTapeEdit"})
        fields.append({Window::Lite, QLatin1String(name)});
    fields.append({Window::CodeWindow, QStringLiteral("CodeMemo")});
    return fields;
}

// Whatever is not a QLineEdit is taken to be a QPlainTextEdit without a check, so pass only fields
// of these two kinds. Null is not handled: callers verify the result of focusField first.
QString textOf(QWidget *field)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        return edit->text();
    return static_cast<QPlainTextEdit *>(field)->toPlainText();
}

} // namespace

class TestTyping : public QObject {
    Q_OBJECT

    TMainForm *mainForm = nullptr;
    TCodeWindow *codeWindow = nullptr;
    lite::TMainForm *liteForm = nullptr;
    ScriptedDialogs *dialogs = nullptr;

    // The pointers are valid only between init and cleanup. Tests that fetch a column into a local
    // named window hide this method and must call it as this->window(window).
    QWidget *window(Window w)
    {
        switch (w) {
        case Window::Varnok: return mainForm;
        case Window::Lite: return liteForm;
        case Window::CodeWindow: return codeWindow;
        }
        return nullptr;
    }

    // Shows the window and puts the focus into the field.
    QWidget *focusField(Window w, const QString &name)
    {
        // The code window is opened by the main form's own menu item, as attached in init, so that
        // it comes up the way the program opens it and not just by show().
        if (w == Window::CodeWindow)
            mainForm->ui().CodeWindowItem->trigger();
        QWidget *top = window(w);
        top->show();
        // Null is returned in three cases: the window did not become active, it has no child of
        // that name, or the child did not take the focus. Callers need only one QVERIFY on the
        // result.
        if (!activate(top))
            return nullptr;
        auto *field = top->findChild<QWidget *>(name);
        if (field) {
            field->setFocus();
            if (QApplication::focusWidget() != field)
                return nullptr;
        }
        return field;
    }

private slots:
    void initTestCase()
    {
        // The cast relies on QTEST_MAIN having made a QApplication, as it does for a widgets test.
        // This runs before init, so the application's rules are in place before the first window
        // exists.
        platform::initApplication(*static_cast<QApplication *>(QCoreApplication::instance()),
                                  QStringLiteral("Varnok"));
    }

    void init()
    {
        // The scripted dialogs come before the windows and are deleted after them, so they are
        // there for the whole life of the forms. Their log starts empty for each row, which
        // altTypesNothing and acceleratorsWork rely on.
        dialogs = new ScriptedDialogs;
        mainForm = new TMainForm;
        codeWindow = new TCodeWindow;
        mainForm->attachCodeWindow(codeWindow);
        liteForm = new lite::TMainForm;
    }

    // QtTest calls this after a failed row too, so a QVERIFY that returns early leaks no window
    // into the next one. The clipboard belongs to the whole process, not to the windows, and has
    // to be emptied separately.
    void cleanup()
    {
        delete codeWindow;
        delete mainForm;
        delete liteForm;
        delete dialogs;
        QGuiApplication::clipboard()->clear();
    }

    // Alt with a key that is no accelerator types nothing, in every field
    // and editor of both editions; the same keys without Alt type.
    void altTypesNothing_data()
    {
        QTest::addColumn<Window>("window");
        QTest::addColumn<QString>("field");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        // VarnokLite has no menu: no Alt key is an accelerator there.
        const std::pair<Qt::Key, const char *> liteKeys[] = {{Qt::Key_D, "Alt+D"}, {Qt::Key_Z, "Alt+Z"},
                                                             {Qt::Key_Y, "Alt+Y"}, {Qt::Key_G, "Alt+G"},
                                                             {Qt::Key_P, "Alt+P"}, {Qt::Key_X, "Alt+X"}};
        // None of these keys is among the accelerators listed in acceleratorsWork_data, so no menu
        // or command should answer them. With the Alt+Shift+Q row added to every field, the table
        // has 5 x 5 rows for Varnok, 5 x 7 for Lite and 5 for the code window: 65.
        const std::pair<Qt::Key, const char *> fullKeys[] = {{Qt::Key_Q, "Alt+Q"}, {Qt::Key_W, "Alt+W"},
                                                             {Qt::Key_1, "Alt+1"}, {Qt::Key_Space, "Alt+Space"}};
        for (const auto &[w, name] : allFields()) {
            if (w == Window::Lite) {
                for (const auto &[key, keyName] : liteKeys)
                    QTest::addRow("%s, %s, %s", windowName(w), qPrintable(name), keyName)
                        << w << name << key << Qt::KeyboardModifiers(Qt::AltModifier);
            } else {
                for (const auto &[key, keyName] : fullKeys)
                    QTest::addRow("%s, %s, %s", windowName(w), qPrintable(name), keyName)
                        << w << name << key << Qt::KeyboardModifiers(Qt::AltModifier);
            }
            QTest::addRow("%s, %s, Alt+Shift+Q", windowName(w), qPrintable(name))
                << w << name << Qt::Key_Q << Qt::KeyboardModifiers(Qt::AltModifier | Qt::ShiftModifier);
        }
    }
    void altTypesNothing()
    {
        QFETCH(Window, window);
        QFETCH(QString, field);
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QWidget *target = focusField(window, field);
        QVERIFY(target);
        setTextOf(target, QStringLiteral("12"));
        QTest::keyClick(target, key, modifiers);
        QCOMPARE(textOf(target), QStringLiteral("12"));
        // Unchanged text alone would not show that the key did nothing: it could have run a
        // command that asks something, or opened a menu. The log and the popup check cover those
        // two.
        QVERIFY(dialogs->log.isEmpty());
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        // Without Alt the key types.
        QTest::keyClick(target, key, modifiers & ~Qt::AltModifier);
        // Only the length is compared, "12" and one more character, so it matters neither which
        // character the key gives nor where the cursor stood. This also shows that the field takes
        // keys at all, without which the check with Alt would prove nothing.
        QCOMPARE(textOf(target).size(), 3);
    }

    // The menu's accelerators still work from a field: each opens its menu
    // or runs its command, and nothing is typed.
    void acceleratorsWork_data()
    {
        // The effect column is read in three ways: "CodeWindow" means that window is visible, a
        // name ending in "Menu" is the object name of the open popup, and anything else is the
        // first entry expected in the dialogs' log.
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QString>("effect");
        QTest::newRow("Alt+D: Dosya") << Qt::Key_D << "FileMenu";
        QTest::newRow("Alt+Z: Düzen") << Qt::Key_Z << "EditMenu";
        QTest::newRow("Alt+Y: Yardım") << Qt::Key_Y << "HelpMenu";
        QTest::newRow("Alt+G: Git") << Qt::Key_G << "input";
        QTest::newRow("Alt+X: Çıkış") << Qt::Key_X << "ask";
        QTest::newRow("Alt+P: Kod penceresi") << Qt::Key_P << "CodeWindow";
    }
    void acceleratorsWork()
    {
        QFETCH(Qt::Key, key);
        QFETCH(QString, effect);
        QWidget *target = focusField(Window::Varnok, QStringLiteral("FirstTapeEdit"));
        QVERIFY(target);
        setTextOf(target, QStringLiteral("12"));
        QTest::keyClick(target, key, Qt::AltModifier);
        QCOMPARE(textOf(target), QStringLiteral("12"));
        if (effect == QLatin1String("CodeWindow")) {
            QVERIFY(codeWindow->isVisible());
        } else if (effect.endsWith(QLatin1String("Menu"))) {
            // QTRY_VERIFY runs the event loop while it waits, so a menu that opens a little after
            // the key still counts. The popup is closed afterwards so that it is not left open
            // over a window that cleanup deletes.
            QTRY_VERIFY(QApplication::activePopupWidget());
            QCOMPARE(QApplication::activePopupWidget()->objectName(), effect);
            QApplication::activePopupWidget()->close();
        } else {
            // value(0) gives an empty string for an empty log, so an accelerator that does nothing
            // fails the comparison and does not stop on an index out of range.
            QCOMPARE(dialogs->log.value(0), effect);
        }
    }

    // Enter and Return press the focused push button, as Space does.
    void enterPressesButton_data()
    {
        QTest::addColumn<Window>("window");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        for (Window w : {Window::Varnok, Window::Lite}) {
            QTest::addRow("%s, Return", windowName(w)) << w << Qt::Key_Return << Qt::KeyboardModifiers();
            // The keypad's Enter is a key code of its own and arrives with KeypadModifier set. A
            // rule that accepts Enter only when no modifier at all is held would fail this row.
            QTest::addRow("%s, keypad Enter", windowName(w))
                << w << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
            QTest::addRow("%s, Space", windowName(w)) << w << Qt::Key_Space << Qt::KeyboardModifiers();
        }
    }
    void enterPressesButton()
    {
        QFETCH(Window, window);
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        // A null from focusField and a widget of another class both end as null here, so the next
        // check covers both.
        auto *button = qobject_cast<QPushButton *>(focusField(window, QStringLiteral("ClearMsgBtn")));
        QVERIFY(button);
        QSignalSpy clicked(button, &QPushButton::clicked);
        QTest::keyClick(button, key, modifiers);
        QCOMPARE(clicked.size(), 1);
        // An emptied message box reads as one empty line, not as no lines, hence a list holding
        // one empty string. This checks the button's effect besides its signal.
        QCOMPARE(panelprobe::memoLines(this->window(window)->findChild<QPlainTextEdit *>(QStringLiteral("MsgMemo"))),
                 QStringList{QString()});
        // With Ctrl or Shift held, Enter is no press.
        QTest::keyClick(button, Qt::Key_Return, Qt::ControlModifier);
        // The spy counts from the first press on, so a count still at 1 means that neither of
        // these two keys clicked.
        QTest::keyClick(button, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(clicked.size(), 1);
    }

    // A character outside the code page, however it comes into a
    // single-line field, is "?" there at once, and the machine reads the
    // field as it shows.
    void fieldHoldsCodePage_data()
    {
        QTest::addColumn<Window>("window");
        QTest::addColumn<QString>("field");
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");
        const QString foreign = QString::fromUtf8("aəbΩcж😀ş");
        // Each foreign character becomes one "?", the emoji too, although it takes two code units:
        // nine units go in and eight come out. The last letter, ş, is in the code page and shows
        // that what follows a replaced character is kept.
        const QString shown = QStringLiteral("a?b?c??ş");
        const std::pair<Gesture, const char *> gestures[] = {{Gesture::Typed, "typed"},
                                                              {Gesture::CtrlV, "Ctrl+V"},
                                                              {Gesture::ShiftInsert, "Shift+Insert"},
                                                              {Gesture::MenuPaste, "context menu paste"},
                                                              {Gesture::Drop, "dropped"}};
        for (const auto &[w, name] : allFields()) {
            // Only single-line fields are meant, so both memos are left out and the code window
            // gets no row. Four fields in two windows with five gestures make 40 rows, and the
            // Turkish letters one more.
            if (name.endsWith(QLatin1String("Memo")))
                continue;
            for (const auto &[g, gestureName] : gestures)
                QTest::addRow("%s, %s, %s", windowName(w), qPrintable(name), gestureName)
                    << w << name << g << foreign << shown;
        }
        // Letters of the code page stay as they are, whatever script.
        QTest::newRow("Turkish letters") << Window::Varnok << "FirstTapeEdit" << Gesture::Typed
                                         << QString::fromUtf8("çğıöşüÇĞİÖŞÜ€") << QString::fromUtf8("çğıöşüÇĞİÖŞÜ€");
    }
    void fieldHoldsCodePage()
    {
        QFETCH(Window, window);
        QFETCH(QString, field);
        QFETCH(Gesture, gesture);
        QFETCH(QString, input);
        QFETCH(QString, shown);
        auto *edit = qobject_cast<QLineEdit *>(focusField(window, field));
        QVERIFY(edit);
        // Inserted between the brackets; a drop goes where it is dropped,
        // into an empty field.
        const QString around = gesture == Gesture::Drop ? QString() : QStringLiteral("[]");
        edit->setText(around);
        // For "[]" the cursor stands at 1, between the brackets; for a drop the text is empty and
        // this is 0. The checks after the switch compute the place of insertion with the same
        // expression.
        edit->setCursorPosition(around.size() / 2);
        switch (gesture) {
        case Gesture::Typed:
            // One key at a time, as the keyboard gives them; a character
            // beyond 16 bits comes as one key with two code units.
            for (qsizetype i = 0; i < input.size(); ++i) {
                // A surrogate pair has to go as one event, or each half would come to the field as
                // a character of its own. The emoji starts at index 6, so n is 2, and i moves to 7
                // here and to 8 by the loop.
                const qsizetype n = input[i].isHighSurrogate() ? 2 : 1;
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, input.mid(i, n), Qt::NoModifier);
                i += n - 1;
            }
            break;
        case Gesture::CtrlV:
            QGuiApplication::clipboard()->setText(input);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            break;
        case Gesture::ShiftInsert:
            QGuiApplication::clipboard()->setText(input);
            QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
            break;
        case Gesture::MenuPaste: {
            QGuiApplication::clipboard()->setText(input);
            // The caller owns the menu that createStandardContextMenu returns. It is never shown:
            // triggering its action is enough, as long as the menu lives until then.
            std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
            QAction *paste = nullptr;
            for (QAction *action : menu->actions()) {
                // The label may hold a mnemonic "&", may be translated, and may have the shortcut
                // after it, so the mark is removed and only the start is compared, in English and
                // Turkish.
                const QString text = action->text().remove(u'&');
                if (text.startsWith(QLatin1String("Paste")) || text.startsWith(QStringLiteral("Yapıştır")))
                    paste = action;
            }
            QVERIFY(paste);
            paste->trigger();
            break;
        }
        case Gesture::Drop: {
            // The three events are sent straight to the field in the order a real drag gives them.
            // They only point to the data, which therefore has to outlive the last of them.
            QMimeData data;
            data.setText(input);
            const QPointF at(edit->rect().center());
            QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(edit, &enter);
            QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(edit, &move);
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(edit, &drop);
            break;
        }
        }
        const QString text = edit->text();
        QCOMPARE(text, QString(around).insert(around.size() / 2, shown));
        QVERIFY(platform::fitsCodePage(text));
        QCOMPARE(platform::fromCodePage(platform::toCodePage(text)), text);
        // The cursor ends after the inserted text: 1 + 8 = 9 between brackets, 0 + 8 = 8 for a
        // drop. Replacing characters must not send it to the end of the field, past the closing
        // bracket.
        QCOMPARE(edit->cursorPosition(), around.size() / 2 + shown.size());
        // Pasted with the keys, it is undone and redone as it came.
        if (gesture == Gesture::CtrlV || gesture == Gesture::ShiftInsert) {
            // One undo has to give back "[]", and one redo the text with its question marks. A
            // replacement made as a separate undo step would show the foreign characters in
            // between.
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(edit->text(), around);
            QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
            QCOMPARE(edit->text(), text);
        }
        // The machine's start inscription is the field's text.
        if (field == QLatin1String("FirstTapeEdit")) {
            QWidget *top = this->window(window);
            // With the start point at 0 the inscription begins at the tape's first cell, where the
            // comparison below starts to read. The first click of Step prepares the machine from
            // the fields.
            top->findChild<QLineEdit *>(QStringLiteral("FirstPointEdit"))->setText(QStringLiteral("0"));
            top->findChild<QAbstractButton *>(QStringLiteral("StepBtn"))->click();
            const machine::Machine &m = window == Window::Lite ? liteForm->panel().machine() : mainForm->panel().machine();
            // The tape holds one byte for each character of the code page, so the text's length is
            // also the number of bytes to read.
            QCOMPARE(platform::fromCodePage(m.tape().data(), text.size()), text);
        }
    }

    // A line broken with Shift+Return, or pasted with a line separator, is
    // two lines for every reader of the editor: the machine, Save, the
    // listing, the code window and its line count.
    void editorReadersAgree_data()
    {
        QTest::addColumn<Window>("window");
        QTest::addColumn<bool>("pasted");
        for (Window w : {Window::Varnok, Window::Lite, Window::CodeWindow}) {
            QTest::addRow("%s, Shift+Return", windowName(w)) << w << false;
            QTest::addRow("%s, pasted line separator", windowName(w)) << w << true;
        }
    }
    void editorReadersAgree()
    {
        QFETCH(Window, window);
        QFETCH(bool, pasted);
        // In a QPlainTextEdit, Shift+Return puts a line separator inside the block instead of
        // starting a new one. A reader that goes by blocks alone would see one line, which both
        // kinds of row would show.
        auto *editor = static_cast<QPlainTextEdit *>(
            focusField(window, window == Window::Lite ? QStringLiteral("CodesMemo") : QStringLiteral("CodeMemo")));
        QVERIFY(editor);
        editor->clear();
        const QString first = QStringLiteral("001,0,1,>,002");
        const QString second = QStringLiteral("002,0,1,>,DUR");
        if (pasted) {
            QGuiApplication::clipboard()->setText(first + QChar(QChar::LineSeparator) + second);
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(editor, first);
            QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
            QTest::keyClicks(editor, second);
        }
        const QStringList lines{first, second};
        if (window == Window::CodeWindow) {
            QCOMPARE(codeWindow->Panels[0]->text(), QStringLiteral("2 satır"));
            // In the code window's rows the text was typed there, while the checks below read the
            // main form's document, so the window is closed first.
            codeWindow->close();
        }
        // The listing prints these lines.
        if (window != Window::Lite) {
            QCOMPARE(mainForm->document().lines(), lines);
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("iki.vnk"));
            mainForm->document().Save(path);
            QFile saved(path);
            QVERIFY(saved.open(QIODevice::ReadOnly));
            // The file is compared byte for byte: CR LF between the lines, and after the last one
            // only when the text came through the code window.
            QCOMPARE(saved.readAll(), (first + QStringLiteral("\r\n") + second).toLatin1()
                                          + QByteArray(window == Window::CodeWindow ? "\r\n" : ""));
            // The code window counts the lines it is given.
            mainForm->ui().CodeWindowItem->trigger();
            QCOMPARE(codeWindow->Panels[0]->text(), QStringLiteral("2 satır"));
            // Two lines but three blocks: the text in the code window ends with a line break,
            // which leaves an empty last block that the count on the panel does not include.
            QCOMPARE(codeWindow->CodeMemo->document()->blockCount(), 3);
            codeWindow->close();
        }
        // The machine takes the second line as state 2's rule.
        QWidget *top = window == Window::Lite ? static_cast<QWidget *>(liteForm) : mainForm;
        auto *step = top->findChild<QAbstractButton *>(QStringLiteral("StepBtn"));
        // The first click prepares the run, the second writes 1 and moves right into state 2, the
        // third writes 1 and ends the program. The tape then reads "110", the third cell
        // untouched. Were the two rules taken as one line, state 2 would have no rule of its own.
        for (int i = 0; i < 3; ++i)
            step->click();
        const machine::Machine &m = window == Window::Lite ? liteForm->panel().machine() : mainForm->panel().machine();
        QCOMPARE(QString::fromLatin1(m.tape().data(), 3), QStringLiteral("110"));
        QCOMPARE(panelprobe::messages(*top).last(), QStringLiteral("   normal sonlanma."));
    }

    // The program's own settings of a field are not turned: a loaded file's
    // name shows as it is.
    void programSetsAnyText()
    {
        QLineEdit *edit = mainForm->ui().ProgNameEdit;
        mainForm->show();
        // setText is the program's way in, unlike the gestures of fieldHoldsCodePage. The ə, which
        // would turn into "?" if typed, has to stay here.
        edit->setText(QString::fromUtf8("əlifba.vnk"));
        QCOMPARE(edit->text(), QString::fromUtf8("əlifba.vnk"));
    }
};

QTEST_MAIN(TestTyping)
#include "test_typing.moc"
