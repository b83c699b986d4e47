#pragma once
// The grader's command line.

#include <QString>
#include <QStringList>
#include <optional>

namespace grader {

// The cases the grader makes itself, each expected to end as the reference
// ends: --random N words drawn at random, or --all-words, every word of the
// lengths asked for.
struct RandomCases {
    int count = 0;
    bool allWords = false;
    QString alphabet;       // empty: the letters of the table's inscriptions, or "01"
    int minLength = 1;      // --all-words: 0
    int maxLength = 8;
    int position = 0;
    bool positionGiven = false; // otherwise the position most table cases use
    quint64 seed = 0;
    bool seedGiven = false;
    qint64 made = 0;        // how many cases were made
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
    QString html;
    QString feedback;   // a folder
    QString gradescope;
    bool vpl = false;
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

// The generated cases' settings as the options that repeat them:
// "--random 20 --alphabet ab --length 1-8 --position 0 --seed 7" or
// "--all-words --alphabet ab --length 0-3 --position 0".
QString randomSettings(const RandomCases &r);

} // namespace grader
