#include "varnoklite.h"

#include "mainwindow/liteunit.h"
#include "platform/application.h"

#include <QApplication>

namespace app {

int runVarnokLite(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::initApplication(app, QStringLiteral("Varnok"));

    lite::TMainForm MainForm;

    MainForm.show();
    return app.exec();
}

} // namespace app
