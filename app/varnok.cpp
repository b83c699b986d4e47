#include "varnok.h"

#include "app/commandline.h"
#include "about/aboutwinunit.h"
#include "codewindow/codewinunit.h"
#include "mainwindow/mainunit.h"
#include "platform/application.h"
#include "platform/errorreport.h"

#include <QApplication>
#include <QTimer>

namespace app {

int runVarnok(int argc, char **argv)
{
    const EditionArguments arguments = readEditionArguments(QStringLiteral("Varnok"), argc, argv);
    if (arguments.status)
        return *arguments.status;

    // Qt sees the program's name only: the arguments were read above, and
    // a file named like one of Qt's options (-style) is still a file.
    static int qtArgc = 1;
    static char *qtArgv[] = {argv[0], nullptr};
    platform::DisplayGuard display("Varnok");
    QApplication app(qtArgc, qtArgv);
    display.passed();
    platform::initApplication(app, QStringLiteral("Varnok"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.varnok.Varnok"));

    mainwindow::TMainForm MainForm;
    codewindow::TCodeWindow CodeWindow;
    MainForm.attachCodeWindow(&CodeWindow);
    about::TAboutBox AboutBox;
    MainForm.AboutBox = &AboutBox;

    MainForm.show();
    // `Varnok FILE` (a file manager's Open) loads FILE as Load does, once
    // the window is up, so that a file that cannot be read gets Load's box.
    if (!arguments.file.isEmpty()) {
        const QString file = arguments.file;
        QTimer::singleShot(0, &MainForm, [&MainForm, file] { platform::runReported([&] { MainForm.loadFile(file); }); });
    }
    return app.exec();
}

} // namespace app
