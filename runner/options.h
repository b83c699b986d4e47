#pragma once
// The runner's command line. Every argument is checked here, before the
// program writes its first line.

#include "cli/runoptions.h"

#include <QString>
#include <QStringList>

namespace runner {

struct Options {
    enum Action { Run, Check, Help, Version, UsageError };
    Action action = Run;
    // For UsageError: what is wrong, without the program's name.
    QString problem;

    cli::RunOptions run;
    bool trace = false;
    bool loops = false;
    // One file for a run, one or more for --check.
    QStringList files;
};

// Reads the arguments, the program's name first.
Options parseArguments(const QStringList &arguments);

// Print --help, --version or a usage error; each returns the exit status.
int printHelp();
int printVersion();
int printUsageError(const QString &problem);

} // namespace runner
