#pragma once
// The options that say how a program is run, read and checked in one place
// for every command-line program that runs one: --position, --tape, --lite
// and --max-steps. A value the machine would refuse is refused here, before
// the program writes anything, with the same message in every program.

#include "headless.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace cli {

class CommandLine;

struct RunOptions {
    enum Option { Position = 0x1, Tape = 0x2, Lite = 0x4, MaxSteps = 0x8, All = 0xf };

    // The explanations --help gives; help() has the usual ones.
    struct Help {
        QString position;
        QString tape;
        QString lite;
        QString maxSteps;
    };

    qint32 position = 0;
    QByteArray inscription; // in the Turkish code page
    bool lite = false;
    // Unset: no step limit. A program with a limit of its own sets it before
    // read().
    std::optional<quint64> maxSteps;

    // The name of an option, without its dashes.
    static QString name(Option option);
    // The names of the options in `which`, in the order above.
    static QStringList names(int which = All);
    // The explanations of a run's options, with the tape's own bounds.
    static Help help();
    // Adds the options in `which` to `line`, explained by `help`.
    static void addTo(CommandLine &line, int which, const Help &help);

    // Takes the options in `which` that `line` has; the others keep their
    // values. Returns what is wrong, for CommandLine::usageError, or an
    // empty text.
    QString read(const CommandLine &line, int which = All);

    // A run with these options.
    RunSettings settings() const;
};

} // namespace cli
