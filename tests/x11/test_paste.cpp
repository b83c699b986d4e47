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
#include "ui_liteunit.h"
#include "ui_mainunit.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The Xvfb this test runs on, or why there is none.
pid_t g_xvfb = -1;
QString g_noDisplay;

// Starts Xvfb on a display it picks itself (-displayfd) and points DISPLAY
// there. Returns the reason when it cannot.
QString startXvfb()
{
    int fds[2];
    if (pipe(fds) != 0)
        return QStringLiteral("no pipe for Xvfb");
    const pid_t pid = fork();
    if (pid < 0)
        return QStringLiteral("cannot fork for Xvfb");
    if (pid == 0) {
        close(fds[0]);
        // The server goes with the test, also when the test crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Its output would keep the test's output open after the test.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1024x768x24",
               static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    g_xvfb = pid;
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 10000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (number.empty())
        return QStringLiteral("Xvfb did not start (is it installed? scripts/setup installs it)");
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return QString();
}

void stopXvfb()
{
    if (g_xvfb > 0) {
        kill(g_xvfb, SIGTERM);
        waitpid(g_xvfb, nullptr, 0);
    }
}

} // namespace

enum class Editor { Main, Lite, CodeWindow };
enum class Gesture { CtrlV, ShiftInsert, MiddleClick, EmptyDrop };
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
        return nullptr;
    }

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
        target->setFocus();
        target->moveCursor(QTextCursor::End);
        switch (gesture) {
        case Gesture::CtrlV: QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier); break;
        case Gesture::ShiftInsert: QTest::keyClick(target, Qt::Key_Insert, Qt::ShiftModifier); break;
        case Gesture::MiddleClick: QTest::mouseClick(target->viewport(), Qt::MiddleButton, {}, QPoint(20, 10)); break;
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
        if (!g_noDisplay.isEmpty())
            QSKIP(qPrintable(g_noDisplay));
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
        for (const auto &[e, editorName] : editors)
            for (const auto &[g, gestureName] : gestures)
                QTest::addRow("%s, %s", editorName, gestureName) << e << g;
    }
    void noOwner()
    {
        QFETCH(Editor, editor);
        QFETCH(Gesture, gesture);
        show(editor);
        QPlainTextEdit *target = this->editor(editor);
        target->setPlainText(QStringLiteral("001,0,1,>,DUR"));
        QClipboard *clipboard = QGuiApplication::clipboard();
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
        const QClipboard::Mode mode = gesture == Gesture::MiddleClick ? QClipboard::Selection : QClipboard::Clipboard;
        QGuiApplication::clipboard()->setText(QStringLiteral("0,1,>,DUR"), mode);
        apply(target, gesture);
        // A middle click pastes where it clicks.
        const QString text = target->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("0,1,>,DUR")), qPrintable(text));
        QCOMPARE(text.size(), 4 + 9);
    }
};

int main(int argc, char **argv)
{
    g_noDisplay = startXvfb();
    qputenv("QT_QPA_PLATFORM", g_noDisplay.isEmpty() ? "xcb" : "offscreen");
    int status;
    {
        QApplication app(argc, argv);
        TestPaste test;
        QTEST_SET_MAIN_SOURCE_PATH
        status = QTest::qExec(&test, argc, argv);
    }
    stopXvfb();
    return status;
}

#include "test_paste.moc"
