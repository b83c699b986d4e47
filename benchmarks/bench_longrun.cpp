// Long runs in the real window, offscreen, to show that nothing grows or
// drifts over time:
//  - a timed run at the shortest interval (1 ms, typed into the speed field)
//    for 100,000 ticks;
//  - a run at speed 0 of a billion transitions, with Break, three Steps and
//    a second Run in between, ended by Stop.
// It prints the resident memory at the start and the end of each (the
// growth must stay under 5 MB), the processor time the timed run took
// against its wall-clock time (the event loop sleeps between ticks, as the
// program's does, so this is what a tick really costs), and checks the final tape of the speed-0
// run against the headless runner's on the same program and step count.
//
//   bench_longrun [TICKS] [TRANSITIONS]   (defaults 100000 and 1000000000)

#include "machine/runcontrol.h"
#include "mainwindow/mainunit.h"
#include "platform/application.h"
#include "ui_mainunit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <unistd.h>

using namespace mainwindow;

namespace {

// A machine that never halts: it steps to and fro over two cells, flipping
// them as it goes, so the tape keeps changing.
const char *const kWalker = "001,0,1,>,002\n001,1,0,>,002\n002,0,1,<,001\n002,1,0,<,001\n";

double residentMB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// The processor time of the whole process so far, in seconds.
double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Runs the event loop, sleeping while there is nothing to do, and looks
// every 20 ms whether `done`.
void waitUntil(const machine::Machine &m, const std::function<bool()> &done)
{
    bool seenRunning = false;
    QEventLoop loop;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        seenRunning = seenRunning || m.isRunning();
        if (seenRunning && !m.isRunning()) {
            std::fprintf(stderr, "the machine stopped on its own\n");
            std::exit(1);
        }
        if (done())
            loop.quit();
    });
    look.start();
    if (!done())
        loop.exec();
}

QString windowSummary(const machine::Machine &m)
{
    int left = m.headPos(), right = m.headPos();
    for (int i = 0; i < machine::TapeSize; ++i) {
        if (m.tape()[size_t(i)] != machine::Blank) {
            left = std::min(left, i);
            right = std::max(right, i);
        }
    }
    return machine::statusLine(m.headPos(), m.curState())
        + QStringLiteral("\nAdım: %1\nBant (%2-%3): %4\n")
              .arg(m.transitions())
        .arg(left)
        .arg(right)
        .arg(QString::fromLatin1(m.tape().data() + left, right - left + 1));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::initApplication(app, QStringLiteral("Varnok"));
    const quint64 ticks = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100000;
    const quint64 transitions = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1000000000ULL;

    TMainForm form;
    form.show();
    Ui::TMainForm &ui = form.ui();
    ui.CodeMemo->setPlainText(QString::fromLatin1(kWalker));
    ui.FirstPointEdit->setText(QStringLiteral("2000"));
    QCoreApplication::processEvents();
    int status = 0;

    // Timed run: the first tick resets, every later tick takes a transition.
    {
        const double before = residentMB();
        ui.SpeedEdit->setText(QStringLiteral("1"));
        QElapsedTimer clock;
        clock.start();
        const double cpuBefore = processCpuSeconds();
        ui.RunBtn->click();
        waitUntil(form.panel().machine(), [&] { return form.panel().machine().transitions() + 1 >= ticks; });
        const double seconds = clock.nsecsElapsed() / 1e9;
        const double cpu = processCpuSeconds() - cpuBefore;
        const quint64 taken = form.panel().machine().transitions() + 1;
        ui.StopBtn->click();
        QCoreApplication::processEvents();
        const double after = residentMB();
        std::printf("timed run at 1 ms: %llu ticks in %.1f s (%.2f ms a tick)\n", (unsigned long long)taken, seconds,
                    seconds * 1e3 / double(taken));
        std::printf("  processor time / wall-clock time: %.3f  (%.1f s / %.1f s, %.0f us a tick)\n", cpu / seconds, cpu,
                    seconds, cpu * 1e6 / double(taken));
        std::printf("  resident memory %.1f MB -> %.1f MB, growth %.2f MB (limit 5)\n", before, after, after - before);
        if (after - before >= 5)
            status = 1;
    }

    // Speed 0: half the run, Break, three Steps, Run again, Stop.
    {
        ui.MsgMemo->clear();
        const double before = residentMB();
        ui.SpeedEdit->setText(QStringLiteral("0"));
        QElapsedTimer clock;
        clock.start();
        ui.RunBtn->click();
        waitUntil(form.panel().machine(), [&] { return form.panel().machine().transitions() >= transitions / 2; });
        ui.BreakBtn->click();
        for (int i = 0; i < 3; ++i)
            ui.StepBtn->click();
        ui.RunBtn->click();
        waitUntil(form.panel().machine(), [&] { return form.panel().machine().transitions() >= transitions; });
        ui.StopBtn->click();
        const double seconds = clock.nsecsElapsed() / 1e9;
        QCoreApplication::processEvents();
        const double after = residentMB();
        const quint64 taken = form.panel().machine().transitions();
        std::printf("speed 0: %llu transitions in %.1f s (%.0f M/s), with Break, Step and Stop\n",
                    (unsigned long long)taken, seconds, double(taken) / seconds / 1e6);
        std::printf("  resident memory %.1f MB -> %.1f MB, growth %.2f MB (limit 5)\n", before, after, after - before);
        if (after - before >= 5)
            status = 1;

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("walker.vnk"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(kWalker);
        f.close();
        QProcess runner;
        runner.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../runner/varnok-run"),
                     {QStringLiteral("--position"), QStringLiteral("2000"), QStringLiteral("--max-steps"),
                      QString::number(taken), path});
        runner.waitForFinished(-1);
        const QString out = QString::fromUtf8(runner.readAllStandardOutput());
        const QString summary = out.mid(out.indexOf(QStringLiteral("Konum:")));
        const bool same = summary == windowSummary(form.panel().machine());
        std::printf("  final tape against the headless runner: %s\n", same ? "the same" : "DIFFERENT");
        if (!same) {
            std::printf("window:\n%s\nrunner:\n%s\n", qPrintable(windowSummary(form.panel().machine())), qPrintable(summary));
            status = 1;
        }
    }
    return status;
}
