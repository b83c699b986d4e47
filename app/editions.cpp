#include "editions.h"

#include "about/aboutwinunit.h"
#include "codewindow/codewinunit.h"
#include "mainwindow/liteunit.h"
#include "mainwindow/mainunit.h"
#include "platform/application.h"

#include "platform/errorreport.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

namespace app {

namespace {

// Without a display Qt would abort; the program says so in a line instead.
bool reportNoDisplay(int argc, char **argv, const char *program)
{
    if (platform::displayAvailable(argc, argv))
        return false;
    std::fprintf(stderr, "%s\n", platform::noDisplayMessage(QString::fromLatin1(program)).toUtf8().constData());
    return true;
}

} // namespace

int runVarnok(int argc, char **argv)
{
    if (reportNoDisplay(argc, argv, "Varnok"))
        return platform::NoDisplayStatus;
    QApplication app(argc, argv);
    platform::initApplication(app, QStringLiteral("Varnok"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.varnok.Varnok"));

    TMainForm MainForm;
    TCodeWindow CodeWindow;
    MainForm.attachCodeWindow(&CodeWindow);
    TAboutBox AboutBox;
    MainForm.AboutBox = &AboutBox;

    MainForm.show();
    // `Varnok FILE` (a file manager's Open) loads FILE as Load does, once
    // the window is up, so that a file that cannot be read gets Load's box.
    const QStringList files = app.arguments().mid(1);
    if (!files.isEmpty()) {
        const QString file = files.first();
        QTimer::singleShot(0, &MainForm, [&MainForm, file] { platform::runReported([&] { MainForm.LoadFile(file); }); });
    }
    return app.exec();
}

int runVarnokLite(int argc, char **argv)
{
    if (reportNoDisplay(argc, argv, "VarnokLite"))
        return platform::NoDisplayStatus;
    QApplication app(argc, argv);
    platform::initApplication(app, QStringLiteral("Varnok"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.varnok.VarnokLite"));

    lite::TMainForm MainForm;

    MainForm.show();
    return app.exec();
}

} // namespace app
