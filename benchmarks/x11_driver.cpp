// Loaded into the real Varnok (LD_PRELOAD) by `bench_gui x11`: drives the
// window as a user would (program, start position, start inscription, speed,
// then Run) and measures from inside the process:
//  - every wait for an X server reply (xcb_wait_for_reply and
//    xcb_wait_for_reply64, where libxcb blocks for the server's answer: Qt's
//    synchronous requests and Xlib's round trips all end there);
//  - the timer ticks of the run (timer events of the 1 ms run timer) and the
//    frames the window painted (its update requests);
//  - processor time and resident memory, idle and after the run.
// It prints one line of figures on standard output and closes the window.
//
// Set by the benchmark: VARNOK_DRIVE_PROGRAM (the program text, \n between
// lines), VARNOK_DRIVE_POSITION, VARNOK_DRIVE_TAPE, VARNOK_DRIVE_SECONDS.

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <cstdint>
#include <dlfcn.h>

// libxcb's types, opaque here: the calls are only counted and passed on.
struct xcb_connection_t;
struct xcb_generic_reply_t;
struct xcb_generic_error_t;

namespace {

std::atomic<quint64> g_replyWaits{0};

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double wallSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Resident memory in MB.
double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// Counts the run timer's ticks (timer events of a repeating QTimer whose
// interval is the run's speed) and the window's frames (the update requests
// that paint it and send the picture to the server).
class TickCounter : public QObject {
public:
    TickCounter(int interval, QWidget *window) : m_interval(interval), m_window(window) {}
    quint64 ticks = 0;
    quint64 frames = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Timer) {
            auto *timer = qobject_cast<QTimer *>(watched);
            if (timer && !timer->isSingleShot() && timer->interval() == m_interval)
                ++ticks;
        } else if (event->type() == QEvent::UpdateRequest && watched == m_window) {
            ++frames;
        }
        return false;
    }

private:
    int m_interval;
    QWidget *m_window;
};

template <class T>
T *named(QWidget *window, const char *a, const char *b = nullptr)
{
    if (T *found = window->findChild<T *>(QLatin1String(a)))
        return found;
    return b ? window->findChild<T *>(QLatin1String(b)) : nullptr;
}

QWidget *mainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed() && named<QAbstractButton>(w, "RunBtn"))
            return w;
    return nullptr;
}

void drive()
{
    QWidget *window = mainWindow();
    if (!window) {
        QTimer::singleShot(50, drive);
        return;
    }
    const double seconds = qEnvironmentVariable("VARNOK_DRIVE_SECONDS", QStringLiteral("60")).toDouble();
    named<QPlainTextEdit>(window, "CodeMemo", "CodesMemo")
        ->setPlainText(qEnvironmentVariable("VARNOK_DRIVE_PROGRAM").replace(QStringLiteral("\\n"), QStringLiteral("\n")));
    named<QLineEdit>(window, "FirstPointEdit")->setText(qEnvironmentVariable("VARNOK_DRIVE_POSITION"));
    named<QLineEdit>(window, "FirstTapeEdit")->setText(qEnvironmentVariable("VARNOK_DRIVE_TAPE"));
    named<QLineEdit>(window, "SpeedEdit")->setText(QStringLiteral("1"));
    auto *ticks = new TickCounter(1, window);
    qApp->installEventFilter(ticks);

    // Idle for a second, then run: half a second to get under way, then the
    // measured time.
    QTimer::singleShot(1000, [=] {
        const double idleMb = residentMb();
        named<QAbstractButton>(window, "RunBtn")->click();
        QTimer::singleShot(500, [=] {
            const double cpu0 = cpuSeconds(), wall0 = wallSeconds();
            const quint64 waits0 = g_replyWaits, ticks0 = ticks->ticks, frames0 = ticks->frames;
            std::printf("measuring\n");
            std::fflush(stdout);
            QTimer::singleShot(int(seconds * 1000), [=] {
                const double cpu = cpuSeconds() - cpu0, wall = wallSeconds() - wall0;
                const quint64 waits = g_replyWaits - waits0, n = ticks->ticks - ticks0,
                              frames = ticks->frames - frames0;
                const double runMb = residentMb();
                std::printf("figures cpu=%.4f wall=%.4f ticks=%llu frames=%llu waits=%llu idle_mb=%.2f run_mb=%.2f\n",
                            cpu, wall, (unsigned long long)n, (unsigned long long)frames, (unsigned long long)waits,
                            idleMb, runMb);
                std::fflush(stdout);
                named<QAbstractButton>(window, "StopBtn")->click();
                QCoreApplication::exit(0);
            });
        });
    });
}

void startDriving()
{
    QTimer::singleShot(0, drive);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriving)

extern "C" {

xcb_generic_reply_t *xcb_wait_for_reply(xcb_connection_t *c, unsigned int request, xcb_generic_error_t **e)
{
    using Fn = xcb_generic_reply_t *(*)(xcb_connection_t *, unsigned int, xcb_generic_error_t **);
    static const Fn next = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "xcb_wait_for_reply"));
    ++g_replyWaits;
    return next(c, request, e);
}

xcb_generic_reply_t *xcb_wait_for_reply64(xcb_connection_t *c, uint64_t request, xcb_generic_error_t **e)
{
    using Fn = xcb_generic_reply_t *(*)(xcb_connection_t *, uint64_t, xcb_generic_error_t **);
    static const Fn next = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "xcb_wait_for_reply64"));
    ++g_replyWaits;
    return next(c, request, e);
}

} // extern "C"
