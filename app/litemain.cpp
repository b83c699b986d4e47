// VarnokLite, the reduced edition: its one window, then the event loop until
// the window closes.

#include "mainwindow/liteunit.h"
#include "platform/application.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::initApplication(app, QStringLiteral("Varnok"));

    lite::TMainForm MainForm;

    MainForm.show();
    return app.exec();
}
