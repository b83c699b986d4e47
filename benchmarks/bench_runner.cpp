// Speed of the headless runner on the k-bit binary counter, as whole
// processes: against the bare table-driven loop on the same input, with 500
// unused states placed before the counter's own, and against a ring of 998
// states that are all used, one after the other, for as many transitions.
//
//   bench_runner [K] [--baseline RUNNER]   (default K = 24: 67,108,863 transitions)
//
// The counter also runs with --loops (the loop proof's cost on a run that
// halts). With --baseline, an earlier build of varnok-run runs the same
// counter, and a shuttle of 300,000,000 transitions that are nearly all
// sweeps, in the same run, and the ratios of the two are printed.
//
// Each command runs three times and the fastest run counts, so that one
// disturbance on the machine does not decide the ratio.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kRingStates = 998;

const char *const kCounter = "001,L,L,>,001\r\n001,0,0,>,001\r\n001,1,1,>,001\r\n001,R,R,<,002\r\n"
                             "002,1,0,<,002\r\n002,0,1,>,001\r\n002,L,L,>,DUR\r\n";

double bestSeconds(const QString &program, const QStringList &args, QByteArray *output)
{
    double best = 1e100;
    for (int i = 0; i < 3; ++i) {
        QProcess p;
        QElapsedTimer t;
        t.start();
        p.start(program, args);
        if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit) {
            std::fprintf(stderr, "%s failed\n", qPrintable(program));
            std::exit(1);
        }
        best = std::min(best, t.nsecsElapsed() / 1e9);
        *output = p.readAllStandardOutput();
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int k = 24;
    QString baseline;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--baseline") && i + 1 < args.size())
            baseline = args[++i];
        else
            k = args[i].toInt();
    }
    const QString dir = QCoreApplication::applicationDirPath();
    const QString runner = dir + QStringLiteral("/../runner/varnok-run");
    const QString bare = dir + QStringLiteral("/bare_loop");

    QTemporaryDir tmp;
    const QString shortFile = tmp.filePath(QStringLiteral("counter.vnk"));
    const QString longFile = tmp.filePath(QStringLiteral("counter500.vnk"));
    const QString ringFile = tmp.filePath(QStringLiteral("ring998.vnk"));
    {
        QFile f(shortFile);
        f.open(QIODevice::WriteOnly);
        f.write(kCounter);
        QFile g(longFile);
        g.open(QIODevice::WriteOnly);
        for (int s = 3; s < 503; ++s)
            g.write(QStringLiteral("%1,0,0,>,%1\r\n").arg(s, 3, 10, QLatin1Char('0')).toLatin1());
        g.write(kCounter);
        // Every state flips the cell under the head and hands over to the
        // next; odd states move right, even ones left, so the head swings
        // between two cells and the ring never halts.
        QFile r(ringFile);
        r.open(QIODevice::WriteOnly);
        for (int s = 1; s <= kRingStates; ++s) {
            const QString state = QStringLiteral("%1").arg(s, 3, 10, QLatin1Char('0'));
            const QString next = QStringLiteral("%1").arg(s % kRingStates + 1, 3, 10, QLatin1Char('0'));
            const QChar move = s % 2 ? u'>' : u'<';
            r.write(QStringLiteral("%1,0,1,%2,%3\r\n%1,1,0,%2,%3\r\n").arg(state, move, next).toLatin1());
        }
    }
    const QString inscription = QStringLiteral("L") + QString(k, QLatin1Char('0')) + QStringLiteral("R");

    QByteArray out;
    const double tBare = bestSeconds(bare, {shortFile, inscription}, &out);
    const QByteArray bareSteps = out.trimmed();
    const double tShort = bestSeconds(runner, {QStringLiteral("--tape"), inscription, shortFile}, &out);
    const bool shortOk = out.contains("Adım: " + bareSteps + "\n");
    const double tLoops = bestSeconds(runner, {QStringLiteral("--loops"), QStringLiteral("--tape"), inscription, shortFile}, &out);
    const bool loopsOk = out.contains("Adım: " + bareSteps + "\n");
    const double tLong = bestSeconds(runner, {QStringLiteral("--tape"), inscription, longFile}, &out);
    const bool longOk = out.contains("Adım: " + bareSteps + "\n");
    const double tRing = bestSeconds(runner,
                                     {QStringLiteral("--position"), QStringLiteral("2048"), QStringLiteral("--max-steps"),
                                      QString::fromLatin1(bareSteps), ringFile},
                                     &out);
    const bool ringOk = out.contains("Adım: " + bareSteps + "\n");

    std::printf("binary counter, k = %d: %s transitions\n", k, bareSteps.constData());
    std::printf("bare table-driven loop:        %.3f s\n", tBare);
    std::printf("varnok-run, 7 states:          %.3f s  (%.1f M transitions/s)\n", tShort,
                bareSteps.toDouble() / tShort / 1e6);
    std::printf("varnok-run, 500 extra states:  %.3f s\n", tLong);
    std::printf("varnok-run, ring of %d states: %.3f s\n", kRingStates, tRing);
    std::printf("varnok-run --loops, 7 states:  %.3f s\n", tLoops);
    std::printf("ratio runner / bare loop:      %.2f  (goal at most 1.15)\n", tShort / tBare);
    std::printf("ratio --loops / without:       %.2f  (goal at most 1.10)\n", tLoops / tShort);
    std::printf("ratio 500 states / 7 states:   %.2f  (goal at most 1.2)\n", tLong / tShort);
    std::printf("ratio ring / 7 states:         %.2f  (goal at most 1.2)\n", tRing / tShort);
    bool baselineOk = true;
    if (!baseline.isEmpty()) {
        // A run that is nearly all sweeps, today's runner against the baseline.
        const QString shuttleFile = tmp.filePath(QStringLiteral("shuttle.vnk"));
        QFile f(shuttleFile);
        f.open(QIODevice::WriteOnly);
        f.write("001,L,L,>,001\n001,0,0,>,001\n001,R,R,<,002\n002,0,0,<,002\n002,L,L,>,001\n");
        f.close();
        const QStringList shuttleArgs = {QStringLiteral("--max-steps"), QStringLiteral("300000000"), QStringLiteral("--tape"),
                                         QStringLiteral("L") + QString(4000, QLatin1Char('0')) + QStringLiteral("R"),
                                         shuttleFile};
        const double tSweeps = bestSeconds(runner, shuttleArgs, &out);
        const QByteArray sweepsOut = out;
        const double tOldSweeps = bestSeconds(baseline, shuttleArgs, &out);
        baselineOk = out == sweepsOut;
        std::printf("shuttle over 4,000 cells, 300,000,000 transitions: %.3f s, baseline %.3f s\n", tSweeps, tOldSweeps);
        std::printf("ratio per transition, baseline / runner:  %.2f  (goal at least 5)\n", tOldSweeps / tSweeps);
        const double tBase = bestSeconds(baseline, {QStringLiteral("--tape"), inscription, shortFile}, &out);
        baselineOk = out.contains("Adım: " + bareSteps + "\n");
        std::printf("baseline varnok-run, 7 states: %.3f s\n", tBase);
        std::printf("ratio runner / baseline:       %.2f\n", tShort / tBase);
    }
    if (!shortOk || !loopsOk || !longOk || !ringOk || !baselineOk) {
        std::printf("the runner's step count differs from the bare loop's\n");
        return 1;
    }
    return 0;
}
