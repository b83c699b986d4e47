#include "varnok.h"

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
    platform::DisplayGuard display("Varnok");
    QApplication app(argc, argv);
    display.passed();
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

} // namespace app
