#include "varnoklite.h"

#include "mainwindow/liteunit.h"
#include "platform/application.h"

#include <QApplication>

namespace app {

int runVarnokLite(int argc, char **argv)
{
    if (const int status = platform::checkDisplay(argc, argv, "VarnokLite"))
        return status;
    QApplication app(argc, argv);
    platform::initApplication(app, QStringLiteral("Varnok"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.varnok.VarnokLite"));

    lite::TMainForm MainForm;

    MainForm.show();
    return app.exec();
}

} // namespace app
