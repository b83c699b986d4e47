/*
 * Starts the reduced edition and returns the event loop's exit code.
 */
#include "varnoklite.h"

#include "mainwindow/liteunit.h"
#include "platform/application.h"

#include <QApplication>

namespace app {

int runVarnokLite(int argc, char **argv)
{
    // Stands before QApplication, whose constructor aborts the process when it finds no display.
    platform::DisplayGuard display("VarnokLite");
    QApplication app(argc, argv);
    display.passed();
    platform::initApplication(app, QStringLiteral("Varnok"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.varnok.VarnokLite"));

    lite::TMainForm MainForm;

    MainForm.show();
    return app.exec();
}

} // namespace app
