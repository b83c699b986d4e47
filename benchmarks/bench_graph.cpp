// varnok-graph as whole processes, each figure a ratio of two runs made here:
//
//  - the state graph of a program of 1,000 states (a ring, two rules each)
//    drawn as SVG, against ten times the graph of 100 states: how the layout
//    grows; and its DOT text alone against varnok-run --check of the same
//    file, which reads the program as the graph does;
//  - the history of a run of about 10^9 steps (the 28-bit counter,
//    1,073,741,823 transitions): with the default limits (the first
//    10,000,000 steps) against varnok-run --max-steps 10000000 of the same,
//    and of the whole run (--max-steps 2000000000) against varnok-run of the
//    whole run; with each process's peak resident memory.
//
//   bench_graph [quick]   (quick: the 24-bit counter instead, 67,108,863)
//
// Each command runs three times and the fastest run counts.

#include "process.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

struct Measure {
    double seconds = 1e100;
    double peakMB = 0;
};

// The fastest of three runs, its output thrown away; the peak memory of the
// largest.
Measure best(const QString &program, const QStringList &args)
{
    const bench::Run r = bench::best(program, args);
    return {r.seconds, r.maxRssKb / 1024.0};
}

void writeFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// States 0 to n - 1 in a ring: each flips the cell and hands over to the
// next, the last one halts on a one.
QByteArray ring(int n)
{
    QByteArray text;
    for (int s = 0; s < n; ++s) {
        const QByteArray state = QByteArray::number(s).rightJustified(3, '0');
        const QByteArray next = QByteArray::number((s + 1) % n).rightJustified(3, '0');
        const char move = s % 2 ? '<' : '>';
        text += state + ",0,1," + move + ',' + next + "\r\n";
        text += state + ",1,0," + move + ',' + (s == n - 1 ? QByteArray("DUR") : next) + "\r\n";
    }
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool quick = argc > 1 && QByteArray(argv[1]) == "quick";
    const QString dir = QCoreApplication::applicationDirPath();
    const QString graph = dir + QStringLiteral("/../graph/varnok-graph");
    const QString runner = dir + QStringLiteral("/../runner/varnok-run");
    QTemporaryDir tmp;
    const QString big = tmp.filePath(QStringLiteral("ring1000.vnk"));
    const QString small = tmp.filePath(QStringLiteral("ring100.vnk"));
    const QString counter = tmp.filePath(QStringLiteral("counter.vnk"));
    writeFile(big, ring(1000));
    writeFile(small, ring(100));
    writeFile(counter, "001,L,L,>,001\r\n001,0,0,>,001\r\n001,1,1,>,001\r\n001,R,R,<,002\r\n"
                       "002,1,0,<,002\r\n002,0,1,>,001\r\n002,L,L,>,DUR\r\n");

    const Measure svgBig = best(graph, {QStringLiteral("-o"), tmp.filePath(QStringLiteral("big.svg")), big});
    const Measure svgSmall = best(graph, {QStringLiteral("-o"), tmp.filePath(QStringLiteral("small.svg")), small});
    const Measure dotBig = best(graph, {big});
    const Measure checkBig = best(runner, {QStringLiteral("--check"), big});
    std::printf("state graph, 1,000 states as SVG / 10 x 100 states as SVG: %.2f (%.0f ms / 10 x %.0f ms, peak %.0f MB)\n",
                svgBig.seconds / (10 * svgSmall.seconds), svgBig.seconds * 1e3, svgSmall.seconds * 1e3, svgBig.peakMB);
    std::printf("state graph, 1,000 states as DOT / varnok-run --check of it: %.2f (%.1f ms / %.1f ms)\n",
                dotBig.seconds / checkBig.seconds, dotBig.seconds * 1e3, checkBig.seconds * 1e3);

    const int bits = quick ? 24 : 28;
    const QString tape = QStringLiteral("L") + QString(bits, QLatin1Char('0')) + QStringLiteral("R");
    const QString png = tmp.filePath(QStringLiteral("history.png"));
    const QStringList run = {QStringLiteral("--tape"), tape, counter};
    const Measure hDefault = best(graph, QStringList{QStringLiteral("--history"), QStringLiteral("-o"), png} + run);
    const Measure rDefault = best(runner, QStringList{QStringLiteral("--max-steps"), QStringLiteral("10000000")} + run);
    std::printf("history of the %d-bit counter, default limits (10,000,000 steps) / varnok-run --max-steps 10000000: "
                "%.2f (%.0f ms / %.0f ms, peak %.0f MB / %.0f MB)\n",
                bits, hDefault.seconds / rDefault.seconds, hDefault.seconds * 1e3, rDefault.seconds * 1e3,
                hDefault.peakMB, rDefault.peakMB);
    const Measure hWhole = best(graph, QStringList{QStringLiteral("--history"), QStringLiteral("--max-steps"),
                                                   QStringLiteral("2000000000"), QStringLiteral("-o"), png} + run);
    const Measure rWhole = best(runner, run);
    std::printf("history of the whole %d-bit counter run / varnok-run of it: %.2f (%.2f s / %.2f s, peak %.0f MB / %.0f MB)\n",
                bits, hWhole.seconds / rWhole.seconds, hWhole.seconds, rWhole.seconds, hWhole.peakMB, rWhole.peakMB);
    return 0;
}
