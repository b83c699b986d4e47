/*
 * Turns the runner's argument list into an Options value and prints the help, the version and
 * usage errors, all through one shared command-line object. parseArguments lets that object settle
 * errors, help and version first, then reads the run settings, the flags and the file names and
 * refuses combinations that do not fit together. A refusal is returned as an Options holding the
 * message, not printed; the caller looks at the action and calls the matching print function,
 * whose result is the exit status. Translations have to be loaded before the first call, because
 * the option texts are translated once and then kept.
 */
#include "options.h"

#include "cli/commandline.h"

#include "machine/machine.h"

#include <QCoreApplication>

namespace runner {

using cli::CommandLine;

namespace {

// The texts of this file, translated (see cli/translation.h).
struct Text {
    // Gives the struct a static tr() with the context "runner", so that free functions can
    // translate. The translation files are keyed by this context: under another name the lookups
    // would fall back to the English source text.
    Q_DECLARE_TR_FUNCTIONS(runner)
};

// Adding an option and asking whether it is set both go through these constants, so the two
// spellings cannot drift apart. They carry no dashes; messages get them from CommandLine::dashed.
const QString kTrace = QStringLiteral("trace");
const QString kLoops = QStringLiteral("loops");
const QString kCheck = QStringLiteral("check");

// The parser and --help are built from this one list, so the two cannot
// differ. Built on first use, after the translation is loaded.
CommandLine &commandLine()
{
    // Static, so the parse result outlives parseArguments and the print functions work on the same
    // object.
    static CommandLine l({Text::tr("[options] FILE"), Text::tr("--check FILE...")},
                              QStringLiteral(VARNOK_VERSION));
    // The initializer of a local static runs once, so later calls do not add the options a second
    // time. The lambda needs no capture because l is static too.
    static const bool built = [] {
        cli::RunOptions::addTo(l, cli::RunOptions::All, cli::RunOptions::help());
        l.addOption({kTrace}, QString(),
                    Text::tr("Print every transition on standard output, before the usual output (format below)."));
        l.addOption({kLoops}, QString(),
                    Text::tr("Stop a run that would never stop as soon as it is proved to repeat itself (the same "
                       "state, head and tape again), with \"sonsuz döngü.\", and say where the repetition "
                       "starts and how long it is (below)."));
        l.addOption({kCheck}, QString(),
                    Text::tr("Do not run: report for each FILE the rules that no run can use and the other mistakes "
                       "below, line by line. No other option goes with it."));
        return true;
    }();
    // The variable exists only for its initializer; this keeps the compiler from warning about it.
    Q_UNUSED(built);
    return l;
}

// The options that only a run uses.
const QStringList &runOptions()
{
    // A new option that only a run uses has to be added here as well, or --check would accept it
    // without a word. kCheck must stay out, or --check would refuse itself.
    static const QStringList names = cli::RunOptions::names() << kTrace << kLoops;
    return names;
}

// Sets only the action and the message; the remaining fields keep their initial values and mean
// nothing for this action.
Options usageError(const QString &problem)
{
    Options o;
    o.action = Options::UsageError;
    o.problem = problem;
    return o;
}

} // namespace

Options parseArguments(const QStringList &arguments)
{
    CommandLine &line = commandLine();
    // These outcomes return before the files are looked at, so asking for help needs no FILE.
    switch (line.parse(arguments)) {
    case CommandLine::Error:
        return usageError(line.problem());
    case CommandLine::Help: {
        Options o;
        o.action = Options::Help;
        return o;
    }
    case CommandLine::Version: {
        Options o;
        o.action = Options::Version;
        return o;
    }
    case CommandLine::Run:
        break;
    }

    // The action is not assigned on the path of a run, which therefore relies on the initial value
    // Options gives it.
    Options o;
    // An empty text means success. This comes before the --check test, so a bad value of a run
    // option is reported as such even when --check is given.
    if (const QString problem = o.run.read(line); !problem.isEmpty())
        return usageError(problem);
    o.trace = line.isSet(kTrace);
    o.loops = line.isSet(kLoops);

    o.files = line.positionalArguments();
    // Holds for runs and checks alike; the caller takes the first file of a run without testing
    // for an empty list.
    if (o.files.isEmpty())
        return usageError(Text::tr("no program file given"));

    if (line.isSet(kCheck)) {
        // Stops at the first option found, in list order: with both --trace and --loops set, and
        // no earlier one, the message names --trace.
        for (const QString &name : runOptions()) {
            if (line.isSet(name))
                return usageError(Text::tr("--check does not run the program: %1 has no use with it")
                                      .arg(CommandLine::dashed(name)));
        }
        o.action = Options::Check;
        return o;
    }
    // Only a check takes several files. For "a b c" the message names b, the first one too many.
    if (o.files.size() > 1)
        return usageError(CommandLine::unexpectedArgument(o.files[1]));
    return o;
}

int printVersion()
{
    return commandLine().printVersion();
}

int printUsageError(const QString &problem)
{
    return commandLine().usageError(problem);
}

// Long, as it is the help's text: its paragraphs are kept whole, so that each
// is translated whole.
int printHelp()
{
    // The whole literal is the translation key, so even a changed space or line break needs the
    // translation updated too.
    const QString description = Text::tr(
        "Runs a Varnok machine program without a window, exactly as Run at speed 0\n"
        "does in the window, and prints the message-box lines and the final tape.\n"
        "FILE is read like a program file in the editor (Turkish code page,\n"
        "windows-1254; CR, LF and CR LF end lines; a zero byte ends the text);\n"
        "\"-\" reads standard input.\n");
    // The %1 near the end is filled after translation with the last tape cell, as cells count from
    // 0: a TapeSize of 100 would show 99. A translation has to keep the %1.
    const QString details = Text::tr(
        "Output, one item a line: \"Program çalıştırıldı.\"; for every stop \"Program\n"
        "sonlandı:\" and a line of three blanks and the reason; \"Konum: P   Durum: S\",\n"
        "the head's cell and the state; \"Adım: N\", the transitions taken; and\n"
        "\"Bant (L-R): CELLS\", the cells from L to R, the smallest range holding the\n"
        "head and every cell that is not blank. These lines are the machine's own and\n"
        "the same in every language. Errors go to standard error.\n"
        "\n"
        "Loops (--loops): a run whose state, head and whole tape come again exactly\n"
        "as they were never stops. Once that is proved, the run stops with \"Program\n"
        "sonlandı:\" and \"   sonsuz döngü.\", the usual last three lines follow (the\n"
        "machine as it is then), and two more: \"Döngü başlangıcı: M\", the\n"
        "transitions taken before the repetition starts, and \"Döngü uzunluğu: L\",\n"
        "the transitions of one round; both are the least ones. Every run that\n"
        "comes back to a configuration within a quarter of its step limit is\n"
        "caught, and no run that stops is ever reported as a loop.\n"
        "\n"
        "Trace (--trace), one line for each transition, in this format (the same in\n"
        "every language):\n"
        "  step N: state S, position P, read \"R\", write \"W\", move M, next X, line L\n"
        "N counts from 1. S, P and R are the state, the head's cell and the symbol\n"
        "in it before the transition, W the symbol written. M is left, right or\n"
        "stay, as the rule's move says (at a tape end the head may not move). X is\n"
        "the next state, DUR for a halting rule, or the field in double quotes and\n"
        "\"(not a number)\" when it is neither. L is the rule's line in FILE,\n"
        "counted from 1. A symbol is one character, between double quotes as it is.\n"
        "\n"
        "Check (--check), one line for each finding, as FILE:LINE: SEVERITY: MESSAGE.\n"
        "An error is a mistake a run stops on, or a rule no run can ever use; a note\n"
        "is legal but often a mistake. The errors: lines below the first line\n"
        "without a state number (the search for a state ends there), a second block\n"
        "of a state, a rule that an earlier one of its block hides, fields shifted\n"
        "out of their fixed columns, a state field or next state that is not a\n"
        "number, a next state without rules, no rules for state 1. The notes: a move\n"
        "that is neither < nor > (the head stays), bytes that look like UTF-8 rather\n"
        "than the Turkish code page, a state no run reaches (no rule of state 1 or\n"
        "of a state it reaches leads there). Nothing is printed for a file where\n"
        "nothing is found.\n"
        "\n"
        "On a terminal, control characters (codes 0-31, 127 and 128-159) are shown\n"
        "in caret notation, ^@ to ^_, ^? and M-^@ to M-^_ (ESC is ^[), so that a\n"
        "program cannot send commands to the terminal. Into a pipe or a file the\n"
        "text is written as it is, in UTF-8.\n"
        "\n"
        "The texts of the runner are Turkish when the locale is Turkish (LANG,\n"
        "LC_MESSAGES, LC_ALL) and English otherwise.\n"
        "\n"
        "Exit status:\n"
        "  0  the run ended with \"normal sonlanma.\"; --check found no error\n"
        "  1  the run ended with any other stop; --check found an error\n"
        "  2  a usage error, an unreadable file, a start position that is not a\n"
        "     whole number from 0 to %1, or output that could not be written\n"
        "  3  a rule's next state is neither DUR nor a number (the message goes to\n"
        "     standard error; standard output still ends with the last three lines)\n"
        "  4  not used (it once meant that the trace and the machine disagreed)\n"
        "  5  with --loops, the run was proved never to stop\n").arg(machine::TapeSize - 1);
    return commandLine().printHelp(description, details);
}

} // namespace runner
