// Varnok, the full edition: the main window, then the code window, then the
// about box, then the event loop until the main window closes.

#include "about/aboutwinunit.h"
#include "codewindow/codewinunit.h"
#include "mainwindow/mainunit.h"
#include "platform/application.h"

#include <QApplication>

int main(int argc, char **argv)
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
