#include "varnok.h"

#include "about/aboutwinunit.h"
#include "codewindow/codewinunit.h"
#include "mainwindow/mainunit.h"
#include "platform/application.h"

#include <QApplication>

namespace app {

int runVarnok(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::initApplication(app, QStringLiteral("Varnok"));

    TMainForm MainForm;
    TCodeWindow CodeWindow;
    MainForm.attachCodeWindow(&CodeWindow);
    TAboutBox AboutBox;
    MainForm.AboutBox = &AboutBox;

    MainForm.show();
    return app.exec();
}

} // namespace app
