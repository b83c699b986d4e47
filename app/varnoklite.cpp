/*
 * Reads the command line first, so that a help, version or usage result returns before any window
 * exists, then runs one window until the event loop ends.
 */
#include "varnoklite.h"

#include "app/commandline.h"
#include "mainwindow/liteunit.h"
#include "platform/application.h"

#include <QApplication>

namespace app {

int runVarnokLite(int argc, char **argv)
{
    const EditionArguments arguments = readEditionArguments(QStringLiteral("VarnokLite"), argc, argv);
    if (arguments.status)
        return *arguments.status;

    // QApplication refers to these for its whole life; it gets the program's name alone.
    static int qtArgc = 1;
    static char *qtArgv[] = {argv[0], nullptr};
    platform::DisplayGuard display("VarnokLite");
    QApplication app(qtArgc, qtArgv);
    display.passed();
    platform::initApplication(app, QStringLiteral("Varnok"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.varnok.VarnokLite"));

    mainwindow::lite::TMainForm MainForm;

    MainForm.show();
    return app.exec();
}

} // namespace app
