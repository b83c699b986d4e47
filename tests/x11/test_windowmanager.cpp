// Both programs under a real window manager: openbox on a private Xvfb of
// 1024 x 768, the windows measured as the window manager frames them
// (xwininfo, _NET_FRAME_EXTENTS) and the actions it offers for each box
// (_NET_WM_ALLOWED_ACTIONS). Varnok's whole frame sits in the top right
// corner with its title bar on the screen, the code window's frame fills the
// strip to its left without overlapping it and is as high; the Git box and
// the message boxes can be closed but neither resized nor maximised; a box
// that quotes a 3,000-character name fits the screen; VarnokLite's frame is
// on the screen. Without openbox or xdotool the tests are skipped with the
// reason.

#include <QtTest>

#include "support/xvfb.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;

QString run(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A window as the window manager has framed it.
struct Framed {
    QString id;
    QRect client;
    QRect frame;
    QStringList actions;
};

// The window of `pid` titled `title` (other than `except`), once it is
// shown and framed.
std::optional<Framed> framed(qint64 pid, const QString &title, const QString &except = QString())
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 20000) {
        const QStringList ids = run(QStringLiteral("xdotool"),
                                    {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                     QString::number(pid), QStringLiteral("--name"),
                                     QStringLiteral("^%1$").arg(QRegularExpression::escape(title))})
                                    .split(u'\n', Qt::SkipEmptyParts);
        for (const QString &id : ids) {
            if (id == except)
                continue;
            const QString extents = run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(extents);
            const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
            auto field = [&info](const char *name) {
                return QRegularExpression(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(name)))
                    .match(info)
                    .captured(1)
                    .toInt();
            };
            if (!m.hasMatch() || !info.contains(QStringLiteral("IsViewable")))
                continue;
            Framed w;
            w.id = id;
            w.client = QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"));
            const int left = m.captured(1).toInt(), right = m.captured(2).toInt(), top = m.captured(3).toInt(),
                      bottom = m.captured(4).toInt();
            w.frame = w.client.adjusted(-left, -top, right, bottom);
            const QString allowed = run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_ALLOWED_ACTIONS")});
            for (const QRegularExpressionMatch &a : QRegularExpression(QStringLiteral("_NET_WM_ACTION_(\\w+)")).globalMatch(allowed))
                w.actions << a.captured(1);
            // The window manager places a window and then frames it: a
            // window seen a moment after it was framed has settled.
            QTest::qWait(300);
            const QString again = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
            if (again != info)
                continue;
            return w;
        }
        QTest::qWait(100);
    }
    return std::nullopt;
}

// Whether `program` ran and succeeded.
bool succeeds(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString describe(const Framed &w)
{
    return QStringLiteral("client %1,%2 %3x%4, frame %5,%6 %7x%8, actions %9")
        .arg(w.client.x()).arg(w.client.y()).arg(w.client.width()).arg(w.client.height())
        .arg(w.frame.x()).arg(w.frame.y()).arg(w.frame.width()).arg(w.frame.height())
        .arg(w.actions.join(u' '));
}

bool key(const QString &window, const QString &keys)
{
    return succeeds(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window})
           && succeeds(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

} // namespace

class TestWindowManager : public QObject {
    Q_OBJECT

    QProcess windowManager;
    QTemporaryDir home;

    // Starts `program` with `arguments` under the window manager.
    void start(QProcess &process, const char *program, const QStringList &arguments = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(env);
        process.start(QString::fromLocal8Bit(program), arguments);
        QVERIFY(process.waitForStarted());
    }

    static void stop(QProcess &process)
    {
        process.kill();
        process.waitForFinished();
    }

    // A box's frame is on the screen and offers only what a dialog box does.
    static void checkBox(const Framed &box)
    {
        QVERIFY2(QRect(0, 0, ScreenWidth, ScreenHeight).contains(box.frame), qPrintable(describe(box)));
        QVERIFY2(box.actions.contains(QStringLiteral("CLOSE")), qPrintable(describe(box)));
        // openbox lets every window be minimised, whatever its hints say
        // (it does not let a program take that button away); the box asks
        // for move and close only, and cannot be resized or maximised.
        for (const char *offered : {"RESIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"})
            QVERIFY2(!box.actions.contains(QLatin1String(offered)), qPrintable(describe(box)));
    }

private slots:
    void initTestCase()
    {
        if (!xvfb::noDisplay().isEmpty())
            QSKIP(qPrintable(xvfb::noDisplay()));
        for (const char *tool : {"openbox", "xdotool", "xprop", "xwininfo"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed (scripts/setup installs it)").arg(QLatin1String(tool))));
        QVERIFY(home.isValid());
        start(windowManager, "openbox", {QStringLiteral("--sm-disable")});
        // The window manager is there once it has named itself on the root.
        QTRY_VERIFY_WITH_TIMEOUT(run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                                     .contains(QStringLiteral("window id")),
                                 20000);
    }

    void cleanupTestCase() { stop(windowManager); }

    void fullEdition()
    {
        QProcess varnok;
        start(varnok, VARNOK_PATH);
        const auto done = qScopeGuard([&varnok] { stop(varnok); });
        std::optional<Framed> main = framed(varnok.processId(), QStringLiteral("Varnok"));
        QVERIFY2(main, "no Varnok window");
        // The window is placed again once the window manager has framed it:
        // it is given the time a slow machine takes for that.
        for (int i = 0; i < 50 && main && main->frame.topRight() != QPoint(ScreenWidth - 1, 0); ++i) {
            QTest::qWait(200);
            main = framed(varnok.processId(), QStringLiteral("Varnok"));
        }
        QVERIFY2(main, "no Varnok window");
        // The whole frame in the top right corner, title bar included.
        QVERIFY2(main->frame.topRight() == QPoint(ScreenWidth - 1, 0), qPrintable(describe(*main)));
        QCOMPARE(main->client.size(), QSize(520, main->client.height()));

        // The code window's frame fills the strip to the left, as high as
        // the main window's frame, without overlapping it.
        QVERIFY(key(main->id, QStringLiteral("alt+p")));
        std::optional<Framed> code = framed(varnok.processId(), QStringLiteral("Kod penceresi"));
        for (int i = 0; i < 50 && code && code->frame.topLeft() != QPoint(0, 0); ++i) {
            QTest::qWait(200);
            code = framed(varnok.processId(), QStringLiteral("Kod penceresi"));
        }
        QVERIFY2(code, "no code window");
        QVERIFY2(code->frame.topLeft() == QPoint(0, 0), qPrintable(describe(*code) + u' ' + describe(*main)));
        QVERIFY2(code->frame.right() == main->frame.left() - 1, qPrintable(describe(*code) + u' ' + describe(*main)));
        QVERIFY2(code->frame.height() == main->frame.height(), qPrintable(describe(*code) + u' ' + describe(*main)));

        // The Git box.
        QVERIFY(key(main->id, QStringLiteral("alt+g")));
        const std::optional<Framed> git = framed(varnok.processId(), QStringLiteral("Git"));
        QVERIFY2(git, "no Git box");
        checkBox(*git);
        QVERIFY(key(git->id, QStringLiteral("Escape")));

        // Power off's question, and the warning after No.
        QVERIFY(key(main->id, QStringLiteral("alt+x")));
        const std::optional<Framed> question = framed(varnok.processId(), QStringLiteral("Onay"));
        QVERIFY2(question, "no question");
        checkBox(*question);
        QVERIFY(key(question->id, QStringLiteral("Escape")));
        const std::optional<Framed> warning = framed(varnok.processId(), QStringLiteral("Uyarı"));
        QVERIFY2(warning, "no warning");
        checkBox(*warning);
    }

    // A box quoting a name of 3,000 characters without a space fits the
    // screen.
    void longTextBox()
    {
        QString name = home.path();
        for (int i = 0; i < 12; ++i)
            name += u'/' + QString(250, QChar(u'a' + i));
        QProcess varnok;
        start(varnok, VARNOK_PATH, {name + QStringLiteral(".vnk")});
        const auto done = qScopeGuard([&varnok] { stop(varnok); });
        const std::optional<Framed> main = framed(varnok.processId(), QStringLiteral("Varnok"));
        QVERIFY2(main, "no window");
        // The error box bears the program's title too.
        const std::optional<Framed> error = framed(varnok.processId(), QStringLiteral("Varnok"), main->id);
        QVERIFY2(error, "no error box");
        QVERIFY2(QRect(0, 0, ScreenWidth, ScreenHeight).contains(error->frame), qPrintable(describe(*error)));
    }

    void reducedEdition()
    {
        QProcess lite;
        start(lite, VARNOK_LITE_PATH);
        const auto done = qScopeGuard([&lite] { stop(lite); });
        const std::optional<Framed> main = framed(lite.processId(), QStringLiteral("Varnok"));
        QVERIFY2(main, "no VarnokLite window");
        QVERIFY2(QRect(0, 0, ScreenWidth, ScreenHeight).contains(main->frame), qPrintable(describe(*main)));
    }
};

int main(int argc, char **argv)
{
    return xvfb::xvfbMain<TestWindowManager>(argc, argv);
}

#include "test_windowmanager.moc"
