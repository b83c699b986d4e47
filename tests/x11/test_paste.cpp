// Pasting into the program's editors on a real X server where nothing owns
// the clipboard or the selection: a private Xvfb with no other client. The
// clipboard then hands out data without a single format. Ctrl+V, Shift+Insert,
// a middle click and a drop without data insert nothing, and the program goes
// on; text this program itself put on the clipboard still pastes. Without an
// Xvfb that starts, every test is skipped with the reason.

#include <QtTest>

#include "codewindow/codewinunit.h"
#include "mainwindow/liteunit.h"
#include "mainwindow/mainunit.h"
#include "platform/application.h"
#include "support/xvfb.h"
#include "ui_liteunit.h"
#include "ui_mainunit.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>

using namespace mainwindow;
using namespace codewindow;

// Sends key, mouse and drop events to the code editors of three windows and compares the text
// before and after. Windows are built anew for each data row in init; show brings the chosen
// editor on screen and apply then performs the gesture. noOwner crosses each editor with each
// gesture while this program owns neither clipboard nor selection, and ownText first fills the one
// that its gesture reads. cleanup empties both, which the ownership checks of a following noOwner
// row rely on.
enum class Editor { Main, Lite, CodeWindow };
enum class Gesture { CtrlV, ShiftInsert, MiddleClick, EmptyDrop };
// Lets the enum travel in a QVariant, which is how addColumn and QFETCH carry it from the data
// function to the test.
Q_DECLARE_METATYPE(Editor)
Q_DECLARE_METATYPE(Gesture)

class TestPaste : public QObject {
    Q_OBJECT

    TMainForm *mainForm = nullptr;
    TCodeWindow *codeWindow = nullptr;
    lite::TMainForm *liteForm = nullptr;

    QPlainTextEdit *editor(Editor which)
    {
        switch (which) {
        case Editor::Main: return mainForm->ui().CodeMemo;
        case Editor::Lite: return liteForm->ui().CodesMemo;
        case Editor::CodeWindow: return codeWindow->CodeMemo;
        }
        // Reached only for a value outside the three enumerators; show uses the result without a
        // null check.
        return nullptr;
    }

    // A failing QVERIFY returns from this helper only: the row is marked as failed, but its caller
    // still runs on.
    void show(Editor which)
    {
        if (which == Editor::CodeWindow)
            mainForm->ui().CodeWindowItem->trigger();
        QWidget *window = editor(which)->window();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    static void apply(QPlainTextEdit *target, Gesture gesture)
    {
        // Key events go to the editor itself, while mouse and drop events go to its viewport, the
        // child widget that receives them in a scroll area.
        target->setFocus();
        target->moveCursor(QTextCursor::End);
        switch (gesture) {
        case Gesture::CtrlV: QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier); break;
        case Gesture::ShiftInsert: QTest::keyClick(target, Qt::Key_Insert, Qt::ShiftModifier); break;
        case Gesture::MiddleClick: QTest::mouseClick(target->viewport(), Qt::MiddleButton, {}, QPoint(20, 10)); break;
        // A drag enter precedes the drop, as in a real drag. Both events only point to the mime
        // data, which may live on the stack because sendEvent returns after delivery.
        case Gesture::EmptyDrop: {
            QMimeData none;
            const QPointF at(20, 10);
            QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &none, Qt::LeftButton, {});
            QApplication::sendEvent(target->viewport(), &enter);
            QDropEvent drop(at, Qt::CopyAction, &none, Qt::LeftButton, {});
            QApplication::sendEvent(target->viewport(), &drop);
            break;
        }
        }
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        if (!xvfb::noDisplay().isEmpty())
            QSKIP(qPrintable(xvfb::noDisplay()));
        // On another platform plugin the clipboard would not be the X server's, and the tests
        // would prove nothing about it.
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        platform::initApplication(*static_cast<QApplication *>(QCoreApplication::instance()),
                                  QStringLiteral("Varnok"));
    }

    void init()
    {
        mainForm = new TMainForm;
        codeWindow = new TCodeWindow;
        mainForm->attachCodeWindow(codeWindow);
        liteForm = new lite::TMainForm;
    }

    void cleanup()
    {
        delete codeWindow;
        delete mainForm;
        delete liteForm;
        QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
        QGuiApplication::clipboard()->clear(QClipboard::Selection);
    }

    void noOwner_data()
    {
        QTest::addColumn<Editor>("editor");
        QTest::addColumn<Gesture>("gesture");
        const std::pair<Editor, const char *> editors[] = {
            {Editor::Main, "main window"}, {Editor::Lite, "reduced window"}, {Editor::CodeWindow, "code window"}};
        const std::pair<Gesture, const char *> gestures[] = {{Gesture::CtrlV, "Ctrl+V"},
                                                              {Gesture::ShiftInsert, "Shift+Insert"},
                                                              {Gesture::MiddleClick, "middle click"},
                                                              {Gesture::EmptyDrop, "drop without data"}};
        // Gives 3 x 4 = 12 rows, named like "main window, Ctrl+V".
        for (const auto &[e, editorName] : editors)
            for (const auto &[g, gestureName] : gestures)
                QTest::addRow("%s, %s", editorName, gestureName) << e << g;
    }
    void noOwner()
    {
        QFETCH(Editor, editor);
        QFETCH(Gesture, gesture);
        show(editor);
        // The fetched local hides the method of the same name, hence the explicit this.
        QPlainTextEdit *target = this->editor(editor);
        target->setPlainText(QStringLiteral("001,0,1,>,DUR"));
        QClipboard *clipboard = QGuiApplication::clipboard();
        // These two show only that this program is not the owner; that no other client is follows
        // from the private server.
        QVERIFY(!clipboard->ownsClipboard());
        QVERIFY(!clipboard->ownsSelection());
        apply(target, gesture);
        QCOMPARE(target->toPlainText(), QStringLiteral("001,0,1,>,DUR"));
        // The editor goes on: typing still works.
        target->moveCursor(QTextCursor::End);
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClicks(target, QStringLiteral("002"));
        QCOMPARE(target->toPlainText(), QStringLiteral("001,0,1,>,DUR\n002"));
    }

    // Text on the clipboard and in the selection still pastes.
    void ownText_data()
    {
        // There is no drop row, since apply always drops mime data without any format.
        QTest::addColumn<Gesture>("gesture");
        QTest::newRow("Ctrl+V") << Gesture::CtrlV;
        QTest::newRow("Shift+Insert") << Gesture::ShiftInsert;
        QTest::newRow("middle click") << Gesture::MiddleClick;
    }
    void ownText()
    {
        QFETCH(Gesture, gesture);
        show(Editor::Main);
        QPlainTextEdit *target = editor(Editor::Main);
        target->setPlainText(QStringLiteral("001,"));
        // On X11 a middle click pastes the selection, while both key gestures paste the clipboard.
        const QClipboard::Mode mode = gesture == Gesture::MiddleClick ? QClipboard::Selection : QClipboard::Clipboard;
        QGuiApplication::clipboard()->setText(QStringLiteral("0,1,>,DUR"), mode);
        apply(target, gesture);
        // A middle click pastes where it clicks.
        const QString text = target->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("0,1,>,DUR")), qPrintable(text));
        // "001," has 4 characters and the pasted text 9, so 13 rules out a double paste or lost
        // text wherever the click put it.
        QCOMPARE(text.size(), 4 + 9);
    }
};

int main(int argc, char **argv)
{
    return xvfb::xvfbMain<TestPaste>(argc, argv);
}

#include "test_paste.moc"
