// The main window's costs, as ratios measured in one run:
//  - a run at speed 0 of the 22-bit binary counter (16.8 million
//    transitions) in the real window against the same run in the machine
//    alone;
//  - how soon Stop ends a never-halting run at speed 0, against the 100 ms
//    the window promises;
//  - the program's start-up, process start to the window shown, against a
//    bare Qt window program started the same way: once with a print server
//    running (a private cupsd with a cups-pdf queue), once with the print
//    server unreachable; beside it, the bare window with one label;
//  - the processor time a timed run at 1 ms costs, against the wall-clock
//    time it runs (the share of one core), with the steps it made a second;
//  - the same for the real program on a real X server (`x11`): Varnok
//    started on a private Xvfb with a driver loaded into it (x11_driver.cpp)
//    that types the program and presses Run as a user would; from İlk konum
//    0 and 2000: the program's and the X server's processor time against
//    the wall-clock time, the waits for an X server reply a tick, and the
//    resident memory after the run against the idle window, the last also
//    for a run whose status line never shows the same text twice in a row.
//
//   bench_gui [K]   (default 22)
//   bench_gui timed (the timed run's figure alone)
//   bench_gui startup (the two start-up figures alone)
//   bench_gui x11 [SECONDS] (the real program's figures alone; each run
//                            SECONDS long, default 60; VARNOK_BENCH_VARNOK
//                            names another Varnok to measure)
//
// Each figure is the best of several runs, so that one disturbance on the
// machine does not decide the ratio.

#include "machine/runcontrol.h"
#include "mainwindow/mainunit.h"
#include "platform/application.h"
#include "tests/support/privatecups.h"
#include "tests/support/xvfb.h"
#include "ui_mainunit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <thread>

using namespace mainwindow;

namespace {

const char *const kCounter = "001,L,L,>,001\n001,0,0,>,001\n001,1,1,>,001\n001,R,R,<,002\n"
                             "002,1,0,<,002\n002,0,1,>,001\n002,L,L,>,DUR\n";

QString inscription(int k)
{
    return QStringLiteral("L") + QString(k, QLatin1Char('0')) + QStringLiteral("R");
}

// The machine with nothing around it.
class BareHost : public machine::MachineHost {
public:
    explicit BareHost(QByteArray tape) : m_tape(std::move(tape)) {}
    QString startPositionText() const override { return QStringLiteral("0"); }
    QByteArray startInscription() const override { return m_tape; }
    void appendMessage(const QString &) override {}
    void runStarted() override {}
    void machineStopped(const QString &reason) override { last = reason; }
    void tapeChanged() override {}
    QString last;

private:
    QByteArray m_tape;
};

double coreSeconds(int k, quint64 *transitions)
{
    BareHost host(inscription(k).toLatin1());
    machine::TextLines lines{QByteArray(kCounter)};
    machine::Machine m(host, lines);
    machine::RunToEnd run(m);
    QElapsedTimer clock;
    clock.start();
    run.begin();
    run.runFor(-1);
    const double seconds = clock.nsecsElapsed() / 1e9;
    *transitions = m.transitions();
    return seconds;
}

double windowSeconds(int k, quint64 *transitions)
{
    TMainForm form;
    form.show();
    QCoreApplication::processEvents();
    Ui::TMainForm &ui = form.ui();
    ui.CodeMemo->setPlainText(QString::fromLatin1(kCounter));
    ui.FirstTapeEdit->setText(inscription(k));
    ui.SpeedEdit->setText(QStringLiteral("0"));
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    ui.RunBtn->click();
    while (form.panel().machine().isRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double seconds = clock.nsecsElapsed() / 1e9;
    *transitions = form.panel().machine().transitions();
    return seconds;
}

// Presses Stop when it arrives, wherever the run is.
class StopPresser : public QObject {
public:
    explicit StopPresser(TMainForm &form) : m_form(form) {}
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        m_form.ui().StopBtn->click();
        return true;
    }

private:
    TMainForm &m_form;
};

// The longest time, over a few runs, from a Stop posted by another thread
// in the middle of a run to the machine stopped.
double stopLatencySeconds()
{
    TMainForm form;
    form.show();
    Ui::TMainForm &ui = form.ui();
    ui.CodeMemo->setPlainText(QStringLiteral("001,0,1,>,002\n001,1,1,>,002\n002,0,0,<,001\n002,1,1,<,001"));
    ui.SpeedEdit->setText(QStringLiteral("0"));
    StopPresser presser(form);
    double worst = 0;
    for (int i = 0; i < 5; ++i) {
        ui.RunBtn->click();
        QElapsedTimer clock;
        clock.start();
        std::atomic<qint64> postedAt{-1};
        std::thread poster([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150 + 37 * i));
            postedAt = clock.nsecsElapsed();
            QCoreApplication::postEvent(&presser, new QEvent(QEvent::User));
        });
        while (form.panel().machine().isRunning())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const qint64 stoppedAt = clock.nsecsElapsed();
        poster.join();
        worst = std::max(worst, (stoppedAt - postedAt) / 1e9);
    }
    return worst;
}

struct StartupTime {
    double wall = 1e100; // process start to the window shown
    double cpu = 1e100;  // the processor time the process used for it

    void keepBest(const StartupTime &other)
    {
        wall = std::min(wall, other.wall);
        cpu = std::min(cpu, other.cpu);
    }
};

// One start of `program`, process start to its window shown, with
// CUPS_SERVER set to `cupsServer`.
StartupTime startupTime(const QString &program, const QString &cupsServer)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The same platform as this benchmark's own (offscreen unless told).
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), qEnvironmentVariable("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("CUPS_SERVER"), cupsServer);
    p.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    p.start(program, {});
    QByteArray out;
    while (!out.contains("shown") && p.waitForReadyRead(10000))
        out += p.readAllStandardOutput();
    StartupTime time;
    time.wall = clock.nsecsElapsed() / 1e9;
    p.waitForFinished(10000);
    out += p.readAllStandardOutput();
    const qsizetype at = out.indexOf("shown");
    if (at < 0) {
        std::fprintf(stderr, "%s never showed its window\n", qPrintable(program));
        std::exit(1);
    }
    time.cpu = out.mid(at + 5).trimmed().split('\n').value(0).toDouble();
    return time;
}

// The best of several starts of each program. They take turns, so that a
// change in the load on the machine meets all alike. The figure is the
// wall-clock ratio; the processor-time ratio beside it does not count the
// time a process waits for a processor, which on a busy machine can be
// most of the difference from one run to the next. The window with one
// label shows how much of the ratio any window with text pays.
void printStartup(const char *label, const QString &cupsServer)
{
    const QString dir = QCoreApplication::applicationDirPath();
    StartupTime varnok, bare, text;
    for (int i = 0; i < 11; ++i) {
        varnok.keepBest(startupTime(dir + QStringLiteral("/gui_startup_varnok"), cupsServer));
        bare.keepBest(startupTime(dir + QStringLiteral("/gui_startup_bare"), cupsServer));
        text.keepBest(startupTime(dir + QStringLiteral("/gui_startup_label"), cupsServer));
    }
    std::printf("start-up to the window shown, %s, Varnok / bare Qt window: %.2f  (%.1f ms / %.1f ms, %s)\n"
                "    processor time: %.2f (%.1f ms / %.1f ms); the bare window with one label: %.2f (%.1f ms), "
                "processor time %.2f\n",
                label, varnok.wall / bare.wall, varnok.wall * 1e3, bare.wall * 1e3,
                qPrintable(QGuiApplication::platformName()), varnok.cpu / bare.cpu, varnok.cpu * 1e3, bare.cpu * 1e3,
                text.wall / bare.wall, text.wall * 1e3, text.cpu / bare.cpu);
}

// Start-up with a print server that answers, then with none to reach.
void startupFigures()
{
    PrivateCups cups;
    QString why;
    if (cups.start(&why) && cups.addQueue(QStringLiteral("BenchPDF")) && cups.setDefault(QStringLiteral("BenchPDF")))
        printStartup("print server running", cups.socket());
    else
        std::printf("start-up with a print server running: not measured (%s)\n",
                    qPrintable(why.isEmpty() ? QStringLiteral("the queue could not be added") : why));
    cups.stop();
    printStartup("print server unreachable", QStringLiteral("/nonexistent"));
}

// The processor time of the whole process so far, in seconds.
double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct TimedRunCost {
    double cpuShare = 0;    // processor seconds per wall-clock second
    double stepsPerSecond = 0;
    double cpuPerTickUs = 0; // processor microseconds per transition
};

// A timed run at 1 ms of a machine that never halts and keeps changing the
// tape, measured for `seconds` of wall-clock time once it is under way. The
// event loop sleeps between ticks as the program's own does.
TimedRunCost timedRunCost(double seconds)
{
    TMainForm form;
    form.show();
    Ui::TMainForm &ui = form.ui();
    ui.CodeMemo->setPlainText(QStringLiteral("001,0,1,>,002\n001,1,0,>,002\n002,0,1,<,001\n002,1,0,<,001\n"));
    ui.FirstPointEdit->setText(QStringLiteral("2000"));
    ui.SpeedEdit->setText(QStringLiteral("1"));
    QCoreApplication::processEvents();
    ui.RunBtn->click();
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit); // past the reset and the first paints
    loop.exec();
    const quint64 steps0 = form.panel().machine().transitions();
    const double cpu0 = processCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    const double wall = clock.nsecsElapsed() / 1e9;
    const double cpu = processCpuSeconds() - cpu0;
    const quint64 steps = form.panel().machine().transitions() - steps0;
    ui.StopBtn->click();
    TimedRunCost cost;
    cost.cpuShare = cpu / wall;
    cost.stepsPerSecond = double(steps) / wall;
    cost.cpuPerTickUs = steps ? cpu * 1e6 / double(steps) : 0;
    return cost;
}

void printTimedRunCost()
{
    const TimedRunCost cost = timedRunCost(5.0);
    std::printf("timed run at 1 ms, processor time / wall-clock time: %.3f  (%.0f steps/s, %.0f us a tick, %s)\n",
                cost.cpuShare, cost.stepsPerSecond, cost.cpuPerTickUs, qPrintable(QGuiApplication::platformName()));
}

// The processor time of process `pid` so far, in seconds.
double processCpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // The fields after the command's closing parenthesis: utime is the 12th
    // of them, stime the 13th.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

struct X11Run {
    double cpuShare = 0;    // the program's processor time / wall-clock time
    double serverShare = 0; // the X server's, the same
    double ticksPerSecond = 0;
    double waitsPerTick = 0; // waits for an X server reply a tick
    double waitsPerFrame = 0; // the same, a frame the window painted
    double framesPerSecond = 0;
    double idleMb = 0, runMb = 0;
    bool ok = false;
};

// One timed run at 1 ms of the real Varnok on the private X server.
X11Run x11Run(const QString &program, int position, const QString &tape, double seconds)
{
    QString varnok = qEnvironmentVariable("VARNOK_BENCH_VARNOK");
    if (varnok.isEmpty())
        varnok = QStringLiteral(VARNOK_PATH);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(X11_DRIVER_PATH));
    env.insert(QStringLiteral("VARNOK_DRIVE_PROGRAM"), program);
    env.insert(QStringLiteral("VARNOK_DRIVE_POSITION"), QString::number(position));
    env.insert(QStringLiteral("VARNOK_DRIVE_TAPE"), tape);
    env.insert(QStringLiteral("VARNOK_DRIVE_SECONDS"), QString::number(seconds));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(varnok, {});
    const qint64 server = xvfb::detail::g_server;
    X11Run run;
    QByteArray out;
    double server0 = 0;
    const int limitMs = int(seconds * 1000) + 30000;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < limitMs && p.waitForReadyRead(limitMs)) {
        out += p.readAllStandardOutput();
        while (out.contains('\n')) {
            const qsizetype end = out.indexOf('\n');
            const QByteArray line = out.left(end);
            out.remove(0, end + 1);
            if (line == "measuring") {
                server0 = processCpuSeconds(server);
            } else if (line.startsWith("figures ")) {
                const double serverCpu = processCpuSeconds(server) - server0;
                QHash<QByteArray, double> f;
                for (const QByteArray &pair : line.mid(8).split(' '))
                    f.insert(pair.left(pair.indexOf('=')), pair.mid(pair.indexOf('=') + 1).toDouble());
                run.cpuShare = f["cpu"] / f["wall"];
                run.serverShare = serverCpu / f["wall"];
                run.ticksPerSecond = f["ticks"] / f["wall"];
                run.waitsPerTick = f["ticks"] > 0 ? f["waits"] / f["ticks"] : 0;
                run.waitsPerFrame = f["frames"] > 0 ? f["waits"] / f["frames"] : 0;
                run.framesPerSecond = f["frames"] / f["wall"];
                run.idleMb = f["idle_mb"];
                run.runMb = f["run_mb"];
                run.ok = true;
            }
        }
        if (run.ok)
            break;
    }
    if (!p.waitForFinished(10000))
        p.kill();
    return run;
}

void x11Figures(double seconds)
{
    const QString why = xvfb::start();
    if (!why.isEmpty()) {
        std::printf("the real program on Xvfb: not measured (%s)\n", qPrintable(why));
        return;
    }
    // To and fro between two cells, changing both at every step.
    const QString toAndFro = QStringLiteral("001,0,1,>,002\\n001,1,0,>,002\\n002,0,1,<,001\\n002,1,0,<,001");
    // Sweeps between an L and a growing run of ones: the status line
    // changes at every step and rarely shows the same text again.
    const QString widening =
        QStringLiteral("001,0,1,<,002\\n001,1,1,>,001\\n001,L,L,>,001\\n002,1,1,<,002\\n002,L,L,>,001");
    struct Case {
        const char *label;
        QString program;
        int position;
        QString tape;
    };
    const Case cases[] = {
        {"to and fro, İlk konum 0 (the left end)", toAndFro, 0, QString()},
        {"to and fro, İlk konum 2000", toAndFro, 2000, QString()},
        {"widening sweeps from İlk konum 0", widening, 0, QStringLiteral("L")},
    };
    std::printf("the real Varnok on Xvfb, timed runs at 1 ms, %.0f s each:\n", seconds);
    for (const Case &c : cases) {
        const X11Run run = x11Run(c.program, c.position, c.tape, seconds);
        if (!run.ok) {
            std::printf("  %s: no figures from the program\n", c.label);
            continue;
        }
        std::printf("  %s:\n    processor time / wall-clock time %.3f (X server %.3f), %.0f ticks/s, %.0f frames/s\n"
                    "    waits for an X server reply a tick %.3f (a frame painted %.2f)\n"
                    "    resident memory after the run / idle %.3f (%.1f MB / %.1f MB, %+.2f MB)\n",
                    c.label, run.cpuShare, run.serverShare, run.ticksPerSecond, run.framesPerSecond, run.waitsPerTick,
                    run.waitsPerFrame, run.runMb / run.idleMb, run.runMb, run.idleMb, run.runMb - run.idleMb);
        std::fflush(stdout);
    }
    xvfb::stop();
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless told otherwise (QT_QPA_PLATFORM=xcb measures the
    // painting on a real X server).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::initApplication(app, QStringLiteral("Varnok"));
    if (argc > 1 && qstrcmp(argv[1], "timed") == 0) {
        printTimedRunCost();
        return 0;
    }
    if (argc > 1 && qstrcmp(argv[1], "x11") == 0) {
        x11Figures(argc > 2 ? std::atof(argv[2]) : 60.0);
        return 0;
    }
    if (argc > 1 && qstrcmp(argv[1], "startup") == 0) {
        startupFigures();
        return 0;
    }
    const int k = argc > 1 ? std::atoi(argv[1]) : 22;

    double core = 1e100, window = 1e100;
    quint64 coreSteps = 0, windowSteps = 0;
    for (int i = 0; i < 3; ++i) {
        core = std::min(core, coreSeconds(k, &coreSteps));
        window = std::min(window, windowSeconds(k, &windowSteps));
    }
    if (coreSteps != windowSteps) {
        std::fprintf(stderr, "transition counts differ: %llu and %llu\n", (unsigned long long)coreSteps,
                     (unsigned long long)windowSteps);
        return 1;
    }
    std::printf("binary counter, k = %d: %llu transitions\n", k, (unsigned long long)coreSteps);
    std::printf("speed 0 in the window / machine alone: %.3f  (%.3f s / %.3f s)\n", window / core, window, core);

    const double latency = stopLatencySeconds();
    std::printf("Stop during a never-halting run at speed 0, worst of 5 / 100 ms: %.3f  (%.1f ms)\n", latency / 0.1,
                latency * 1e3);

    startupFigures();

    printTimedRunCost();
    return 0;
}
