#pragma once
// varnok-graph's command line, in the runner's style: the run options mean
// what they mean to varnok-run.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace graphcli {

struct Options {
    enum Action { Graph, History, Help, Version, UsageError };
    enum Format { Dot, Svg, Png };
    Action action = Graph;
    QString problem; // for UsageError, without the program's name

    Format format = Dot;
    QString output = QStringLiteral("-"); // "-" for standard output

    QString position = QStringLiteral("0");
    QByteArray inscription; // in the Turkish code page
    bool lite = false;
    std::optional<quint64> maxSteps;
    int rows = 2000;
    int cell = 0; // 0: chosen for the picture's size
    QString file;
};

constexpr quint64 DefaultHistorySteps = 10'000'000;

// Reads the arguments, the program's name first.
Options parseArguments(const QStringList &arguments);

QString helpText();
QString versionText();
QStringList usageLines();

} // namespace graphcli
