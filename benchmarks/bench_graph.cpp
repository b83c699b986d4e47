// varnok-graph as whole processes, each figure a ratio of two runs made here:
//
//  - the largest state graph drawn as a picture (60 states, 240 edges that
//    cross the whole graph, the worst shape measured) as SVG and as PNG,
//    against its DOT text alone, with the peak memory; a program of the file
//    size limit (999 states) asked for as SVG, which is refused, against its
//    DOT text; and the DOT text of a program of 1,000 states (a ring, two
//    rules each) against varnok-run --check of the same file, which reads
//    the program as the graph does;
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

// The largest graph drawn as a picture: 60 states, each reading four
// symbols and going to states spread over the whole graph, so that the
// edges cross every rank.
QByteArray widest()
{
    QByteArray text;
    quint32 seed = 5;
    for (int s = 1; s <= 60; ++s) {
        for (const char read : {'0', '1', '2', '3'}) {
            seed = seed * 1103515245u + 12345u;
            const int to = int((seed >> 16) % 60) + 1;
            text += QByteArray::number(s).rightJustified(3, '0') + ',' + read + ",1,>,"
                + QByteArray::number(to).rightJustified(3, '0') + "\r\n";
        }
    }
    return text;
}

// As many rules as the file size limit holds, over 999 states.
QByteArray fileLimit()
{
    QByteArray text;
    for (int i = 1; text.size() < 256 * 1024 - 20; ++i)
        text += QByteArray::number(i % 999 + 1).rightJustified(3, '0') + ',' + char('a' + i % 26) + ",1,>,"
            + QByteArray::number((i * 37) % 999 + 1).rightJustified(3, '0') + "\r\n";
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
    const QString counter = tmp.filePath(QStringLiteral("counter.vnk"));
    writeFile(big, ring(1000));
    writeFile(counter, "001,L,L,>,001\r\n001,0,0,>,001\r\n001,1,1,>,001\r\n001,R,R,<,002\r\n"
                       "002,1,0,<,002\r\n002,0,1,>,001\r\n002,L,L,>,DUR\r\n");

    const QString wide = tmp.filePath(QStringLiteral("widest.vnk"));
    const QString limit = tmp.filePath(QStringLiteral("limit.vnk"));
    writeFile(wide, widest());
    writeFile(limit, fileLimit());
    const Measure svgWide = best(graph, {QStringLiteral("-o"), tmp.filePath(QStringLiteral("wide.svg")), wide});
    const Measure pngWide = best(graph, {QStringLiteral("-o"), tmp.filePath(QStringLiteral("wide.png")), wide});
    const Measure dotWide = best(graph, {wide});
    std::printf("largest state graph drawn (60 states, 240 edges) as SVG / as DOT: %.1f (%.0f ms / %.0f ms, peak %.0f MB / %.0f MB)\n",
                svgWide.seconds / dotWide.seconds, svgWide.seconds * 1e3, dotWide.seconds * 1e3, svgWide.peakMB,
                dotWide.peakMB);
    std::printf("largest state graph drawn (60 states, 240 edges) as PNG / as DOT: %.1f (%.0f ms / %.0f ms, peak %.0f MB / %.0f MB)\n",
                pngWide.seconds / dotWide.seconds, pngWide.seconds * 1e3, dotWide.seconds * 1e3, pngWide.peakMB,
                dotWide.peakMB);
    // The refusal ends with exit status 2, which best() takes for a failure.
    Measure svgLimit;
    for (int i = 0; i < 3; ++i) {
        const bench::Run r = bench::spawn(graph, {QStringLiteral("-o"), tmp.filePath(QStringLiteral("limit.svg")), limit});
        if (r.status != 2) {
            std::fprintf(stderr, "varnok-graph drew a graph of 999 states (exit status %d)\n", r.status);
            return 1;
        }
        svgLimit.seconds = std::min(svgLimit.seconds, r.seconds);
        svgLimit.peakMB = std::max(svgLimit.peakMB, r.maxRssKb / 1024.0);
    }
    const Measure dotLimit = best(graph, {limit});
    std::printf("program of the file size limit (999 states) as SVG, refused / as DOT: %.2f (%.0f ms / %.0f ms, peak %.0f MB)\n",
                svgLimit.seconds / dotLimit.seconds, svgLimit.seconds * 1e3, dotLimit.seconds * 1e3, svgLimit.peakMB);
    const Measure dotBig = best(graph, {big});
    const Measure checkBig = best(runner, {QStringLiteral("--check"), big});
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
