#pragma once
// The grader's command line.

#include <QString>
#include <QStringList>
#include <optional>

namespace grade {

struct RandomCases {
    int count = 0;
    QString alphabet;       // empty: the letters of the table's inscriptions, or "01"
    int minLength = 1;
    int maxLength = 8;
    int position = 0;
    quint64 seed = 0;
    bool seedGiven = false;
};

struct Options {
    enum Action { Grade, Help, Version, UsageError };
    Action action = Grade;
    QString problem; // for UsageError

    QString cases;
    QStringList programs; // files and folders, as given
    int jobs = 0;         // 0: one a core
    bool ascii = false;
    bool summary = false;
    QString csv;
    QString json;
    QString junit;
    QString reference;
    QString roster;
    RandomCases random;
};

Options parseArguments(const QStringList &arguments);

// --help, --version and a usage error through the shared command line;
// each returns the exit status.
int printHelp();
int printVersion();
int printUsageError(const QString &problem);

// The parts of --help around the options.
QString description();
QString details();

// The random cases' settings as the options that repeat them:
// "--random 20 --alphabet ab --length 1-8 --position 0 --seed 7".
QString randomSettings(const RandomCases &r);

} // namespace grade
