#pragma once
// The runner's command line.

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
    QString file;
};

// Reads the arguments, the program's name first.
Options parseArguments(const QStringList &arguments);

// The full text of --help, ending with a line break.
QString helpText();
// The line of --version: "varnok-run 1.0".
QString versionText();
// The short usage lines under a usage error.
QStringList usageLines();

} // namespace runner
