// The start-up benchmark's second yardstick: the bare Qt window of the same
// size with one line of text in it. What it costs over the bare window is
// what any window that shows text pays before its first frame: the font
// system read in (fontconfig's configuration and caches) and one font found
// and loaded.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(520, 333);
    auto *label = new QLabel(QStringLiteral("Program adı:"), &window);
    label->move(8, 5);
    window.show();
    return app.exec();
}
