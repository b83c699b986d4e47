// The yardstick for the start-up benchmark: a bare Qt window of the same size.

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(520, 333);
    window.show();
    return app.exec();
}
