#pragma once
// The runner's command line. Every argument is checked here, before the
// program writes its first line.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace runner {

struct Options {
    enum Action { Run, Check, Help, Version, UsageError };
    Action action = Run;
    // For UsageError: what is wrong, without the program's name.
    QString problem;

    QString position = QStringLiteral("0");
    QByteArray inscription; // in the Turkish code page
    bool lite = false;
    std::optional<quint64> maxSteps;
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
