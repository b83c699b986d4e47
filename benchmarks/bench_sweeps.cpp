// The machine's fast loop with and without sweeps, in one process: the
// same run taken cell by cell (each transition by itself) and with the runs
// of cells that a rule passes over taken as one sweep. Two programs: a
// shuttle between two markers 4,000 cells apart (nearly every transition a
// sweep's) and the binary counter of bench_runner (short sweeps only).
// Each run three times, the fastest counts; the results must agree.
//
//   bench_sweeps [STEPS]   (default 300,000,000 for the shuttle)

#include "machine/linesource.h"
#include "machine/machine.h"
#include "machine/quiethost.h"
#include "machine/runcontrol.h"

#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>

namespace {

struct Timed {
    double seconds = 1e100;
    quint64 steps = 0;
    std::array<char, machine::TapeSize> tape;
};

Timed timeRun(const QByteArray &program, const QByteArray &inscription, std::optional<quint64> limit, bool sweeps)
{
    Timed best;
    for (int i = 0; i < 3; ++i) {
        machine::QuietHost host(QStringLiteral("0"), inscription);
        machine::TextLines lines(program);
        machine::Machine m(host, lines);
        m.setSweeps(sweeps);
        machine::RunToEnd run(m);
        run.setStepLimit(limit);
        QElapsedTimer t;
        t.start();
        run.begin();
        run.runFor(-1);
        best.seconds = std::min(best.seconds, t.nsecsElapsed() / 1e9);
        best.steps = m.transitions();
        best.tape = m.tape();
    }
    return best;
}

bool compare(const char *name, const QByteArray &program, const QByteArray &inscription, std::optional<quint64> limit)
{
    const Timed cells = timeRun(program, inscription, limit, false);
    const Timed sweeps = timeRun(program, inscription, limit, true);
    std::printf("%s: %llu transitions\n", name, static_cast<unsigned long long>(cells.steps));
    std::printf("  cell by cell:  %.3f s  (%.2f ns a transition)\n", cells.seconds, cells.seconds / cells.steps * 1e9);
    std::printf("  with sweeps:   %.3f s  (%.2f ns a transition)\n", sweeps.seconds,
                sweeps.seconds / sweeps.steps * 1e9);
    std::printf("  ratio per transition, cell by cell / with sweeps: %.2f\n",
                (cells.seconds / cells.steps) / (sweeps.seconds / sweeps.steps));
    return cells.steps == sweeps.steps && cells.tape == sweeps.tape;
}

} // namespace

int main(int argc, char **argv)
{
    const quint64 steps = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 300000000ULL;
    const QByteArray shuttle = "001,L,L,>,001\n001,0,0,>,001\n001,R,R,<,002\n002,0,0,<,002\n002,L,L,>,001\n";
    const QByteArray counter = "001,L,L,>,001\n001,0,0,>,001\n001,1,1,>,001\n001,R,R,<,002\n"
                               "002,1,0,<,002\n002,0,1,>,001\n002,L,L,>,DUR\n";
    bool ok = compare("shuttle over 4,000 cells (goal: at least 5)", shuttle, "L" + QByteArray(4000, '0') + "R", steps);
    ok &= compare("binary counter, k = 24", counter, "L" + QByteArray(24, '0') + "R", std::nullopt);
    if (!ok) {
        std::printf("the two ways ended differently\n");
        return 1;
    }
    return 0;
}
