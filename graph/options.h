#pragma once
// varnok-graph's command line, in the style of the other command-line
// programs: the run options mean what they mean to varnok-run.

#include "cli/runoptions.h"

#include <QString>
#include <QStringList>

namespace graph {

struct Options {
    enum Action { Graph, History, Help, Version, UsageError };
    enum Format { Dot, Svg, Png, Pdf };
    Action action = Graph;
    QString problem; // for UsageError, without the program's name

    Format format = Dot;
    QString output = QStringLiteral("-"); // "-" for standard output

    cli::RunOptions run; // the history's run, or the run the state graph counts
    // Whether the state graph draws how often a run took each rule: one of
    // the run's options was given.
    bool countRun = false;
    int rows = 2000;
    int cell = 0; // 0: chosen for the picture's size

    // The state graph's own options.
    bool fullLabels = false;
    bool topToBottom = false;
    int dpi = 0; // 0: Graphviz's 96
    // A case table whose cases the state graph counts together; empty for
    // none.
    QString cases;

    QString file;
};

// The resolutions a PNG of the state graph may be drawn at.
constexpr int MinDpi = 36;
constexpr int MaxDpi = 1200;

// The step limit of a history unless --max-steps says otherwise: a program
// that never halts still gives its picture at once.
constexpr quint64 DefaultHistorySteps = 10'000'000;

// The largest state graph drawn as SVG or PNG. Graphviz's layout time grows
// much faster than the graph: measured on this program's pictures (bench_graph
// prints it), 60 states and 240 edges of the worst shapes take about 3 s and
// 200 MB as PNG, while 100 states and 400 edges take 13 s and 500 MB and a
// program of the file size limit does not finish. The DOT text has no limit.
constexpr int MaxPictureStates = 60;
constexpr int MaxPictureEdges = 240;

// True when the arguments ask for the history, which draws text and so needs
// a GUI application: decided before the application is made.
bool wantsHistory(int argc, char **argv);

// Reads the arguments, the program's name first. Call after the
// translation is loaded.
Options parseArguments(const QStringList &arguments);

int printHelp();
int printVersion();
int printUsageError(const QString &problem);

} // namespace graph
