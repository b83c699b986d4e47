#pragma once
// varnok-graph's command line, in the style of the other command-line
// programs: the run options mean what they mean to varnok-run.

#include "cli/runoptions.h"

#include <QString>
#include <QStringList>

namespace graph {

struct Options {
    enum Action { Graph, History, Help, Version, UsageError };
    enum Format { Dot, Svg, Png };
    Action action = Graph;
    QString problem; // for UsageError, without the program's name

    Format format = Dot;
    QString output = QStringLiteral("-"); // "-" for standard output

    cli::RunOptions run; // the history's run
    int rows = 2000;
    int cell = 0; // 0: chosen for the picture's size
    QString file;
};

// The step limit of a history unless --max-steps says otherwise: a program
// that never halts still gives its picture at once.
constexpr quint64 DefaultHistorySteps = 10'000'000;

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
