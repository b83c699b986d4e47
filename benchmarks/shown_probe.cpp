// Linked into a window program for the start-up benchmark: once the first
// window has been exposed and that first frame painted, prints "shown" and
// the processor time the process has used so far (seconds) on standard
// output and ends the process at once. Installed as the
// application object is created, so the program's own sources stay as they
// are.
//
// The expose event is painted while it is delivered, so a zero timer set
// when it arrives fires after the frame is drawn (and, on X11, handed to the
// server). Ending with _exit keeps the tear-down (closing the windows,
// freeing the font database) out of the process's instruction count, so
// that a profile of the whole process shows the measured interval only.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

class ShownProbe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_done && event->type() == QEvent::Expose && qobject_cast<QWindow *>(watched)) {
            m_done = true;
            QTimer::singleShot(0, this, [] {
                timespec cpu{};
                clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
                std::printf("shown %.6f\n", double(cpu.tv_sec) + double(cpu.tv_nsec) / 1e9);
                std::fflush(stdout);
                _exit(0);
            });
        }
        return false;
    }

private:
    bool m_done = false;
};

void installProbe()
{
    QCoreApplication *app = QCoreApplication::instance();
    app->installEventFilter(new ShownProbe(app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbe)
