#include "options.h"

#include "platform/codepage.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace runner {

namespace {

const QString kPosition = QStringLiteral("position");
const QString kTape = QStringLiteral("tape");
const QString kLite = QStringLiteral("lite");
const QString kMaxSteps = QStringLiteral("max-steps");
const QString kTrace = QStringLiteral("trace");
const QString kCheck = QStringLiteral("check");
const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");

// Every option once: the parser is built from this table and --help lists
// it, so the two cannot differ.
struct OptionSpec {
    QStringList names;
    QString valueName; // empty for a switch
    QStringList help;  // the lines of its explanation in --help
};

const QList<OptionSpec> &optionSpecs()
{
    static const QList<OptionSpec> specs = {
        {{kPosition}, QStringLiteral("N"), {QStringLiteral("The start position of the head, 0 to 4095 (default 0).")}},
        {{kTape},
         QStringLiteral("TEXT"),
         {QStringLiteral("The start inscription, written into the tape from the start"),
          QStringLiteral("position on; characters past cell 4095 are dropped.")}},
        {{kLite},
         QString(),
         {QStringLiteral("The reduced edition's tape ends: a move off either end of the"),
          QStringLiteral("tape keeps the head on the end cell instead of stopping with"),
          QStringLiteral("\"bant aşımı!\".")}},
        {{kMaxSteps}, QStringLiteral("N"), {QStringLiteral("Stop the run with \"durdurulma.\" after N transitions.")}},
        {{kTrace},
         QString(),
         {QStringLiteral("Print every transition on standard output, before the usual"),
          QStringLiteral("output (format below).")}},
        {{kCheck},
         QString(),
         {QStringLiteral("Do not run: report the rules no run can use and the other"),
          QStringLiteral("mistakes below, line by line. No other option goes with it.")}},
        {{QStringLiteral("h"), kHelp}, QString(), {QStringLiteral("Print this help and exit.")}},
        {{kVersion}, QString(), {QStringLiteral("Print the version and exit.")}},
    };
    return specs;
}

// The options that only a run uses.
const QStringList &runOptions()
{
    static const QStringList names = {kPosition, kTape, kLite, kMaxSteps, kTrace};
    return names;
}

QString dashed(const QString &name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// The argument as typed that holds the option `name` (-x, --name or
// --name=value), for the message about it.
QString spelling(const QStringList &arguments, const QString &name)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--"))
            break;
        if (!a.startsWith(QLatin1Char('-')))
            continue;
        QString bare = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1);
        bare = bare.left(bare.indexOf(QLatin1Char('=')) < 0 ? bare.size() : bare.indexOf(QLatin1Char('=')));
        if (bare == name)
            return a;
    }
    return dashed(name);
}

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
    QCommandLineParser parser;
    // -position works as --position does; single letters never combine.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const OptionSpec &s : optionSpecs())
        parser.addOption(QCommandLineOption(s.names, s.help.join(QLatin1Char(' ')), s.valueName));

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return usageError(QStringLiteral("unexpected argument '%1'").arg(spelling(arguments, unknown.first())));
        // The parser's other complaints: an option that takes a value came
        // last, or a switch was given one (--lite=1).
        const QString last = arguments.size() > 1 ? arguments.last() : QString();
        for (const OptionSpec &s : optionSpecs()) {
            if (s.valueName.isEmpty())
                continue;
            for (const QString &name : s.names) {
                if (last == dashed(name) || last == QLatin1Char('-') + name)
                    return usageError(QStringLiteral("%1 needs a value").arg(dashed(s.names.last())));
            }
        }
        return usageError(parser.errorText());
    }

    if (parser.isSet(kHelp)) {
        Options o;
        o.action = Options::Help;
        return o;
    }
    if (parser.isSet(kVersion)) {
        Options o;
        o.action = Options::Version;
        return o;
    }

    Options o;
    if (parser.isSet(kPosition))
        o.position = parser.value(kPosition);
    if (parser.isSet(kTape))
        o.inscription = platform::toCodePage(parser.value(kTape));
    o.lite = parser.isSet(kLite);
    if (parser.isSet(kMaxSteps)) {
        bool ok = false;
        const quint64 n = parser.value(kMaxSteps).toULongLong(&ok);
        if (!ok)
            return usageError(QStringLiteral("--max-steps needs a whole number"));
        o.maxSteps = n;
    }
    o.trace = parser.isSet(kTrace);

    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        return usageError(QStringLiteral("no program file given"));
    if (files.size() > 1)
        return usageError(QStringLiteral("unexpected argument '%1'").arg(files[1]));
    o.file = files.first();

    if (parser.isSet(kCheck)) {
        for (const QString &name : runOptions()) {
            if (parser.isSet(name))
                return usageError(QStringLiteral("--check does not run the program: %1 has no use with it").arg(dashed(name)));
        }
        o.action = Options::Check;
    }
    return o;
}

QString versionText()
{
    return QStringLiteral("varnok-run " VARNOK_VERSION);
}

QStringList usageLines()
{
    return {QStringLiteral("usage: varnok-run [--position N] [--tape TEXT] [--lite] [--max-steps N] [--trace] FILE"),
            QStringLiteral("       varnok-run --check FILE"),
            QStringLiteral("Try 'varnok-run --help' for more.")};
}

QString helpText()
{
    QString text = QStringLiteral(
        "Usage: varnok-run [options] FILE\n"
        "       varnok-run --check FILE\n"
        "\n"
        "Runs a Varnok machine program without a window, exactly as Run at speed 0\n"
        "does in the window, and prints the message-box lines and the final tape.\n"
        "FILE is read like a program file in the editor (Turkish code page,\n"
        "windows-1254; CR, LF and CR LF end lines; a zero byte ends the text);\n"
        "\"-\" reads standard input.\n"
        "\n"
        "Options:\n");
    constexpr qsizetype Column = 17;
    for (const OptionSpec &s : optionSpecs()) {
        QStringList names;
        for (const QString &n : s.names)
            names << dashed(n);
        QString left = QStringLiteral("  ") + names.join(QStringLiteral(", "));
        if (!s.valueName.isEmpty())
            left += QLatin1Char(' ') + s.valueName;
        for (qsizetype i = 0; i < s.help.size(); ++i)
            text += (i == 0 ? left.leftJustified(Column) : QString(Column, QLatin1Char(' '))) + s.help[i] + QLatin1Char('\n');
    }
    text += QStringLiteral(
        "\n"
        "Output, one item a line: \"Program çalıştırıldı.\"; for every stop \"Program\n"
        "sonlandı:\" and a line of three blanks and the reason; \"Konum: P   Durum: S\",\n"
        "the head's cell and the state; \"Adım: N\", the transitions taken; and\n"
        "\"Bant (L-R): CELLS\", the cells from L to R, the smallest range holding the\n"
        "head and every cell that is not blank. Errors go to standard error.\n"
        "\n"
        "Trace (--trace), one line for each transition, in this format:\n"
        "  step N: state S, position P, read \"R\", write \"W\", move M, next X, line L\n"
        "N counts from 1. S, P and R are the state, the head's cell and the symbol\n"
        "in it before the transition, W the symbol written. M is left, right or\n"
        "stay, as the rule's move says (at a tape end the head may not move). X is\n"
        "the next state, DUR for a halting rule, or the field in double quotes and\n"
        "\"(not a number)\" when it is neither. L is the rule's line in FILE,\n"
        "counted from 1. A symbol is one character, between double quotes as it is.\n"
        "\n"
        "Check (--check), one line for each finding, as FILE:LINE: MESSAGE, about:\n"
        "lines below the first line without a state number (the search for a state\n"
        "ends there), a second block of a state, a rule that an earlier one of its\n"
        "block hides, a state field or next state that is not a number, a move that\n"
        "is neither < nor > (the head stays), and bytes that look like UTF-8 rather\n"
        "than the Turkish code page. Nothing is printed when nothing is found.\n"
        "\n"
        "On a terminal, control characters (codes 0-31, 127 and 128-159) are shown\n"
        "in caret notation, ^@ to ^_, ^? and M-^@ to M-^_ (ESC is ^[), so that a\n"
        "program cannot send commands to the terminal. Into a pipe or a file the\n"
        "text is written as it is, in UTF-8.\n"
        "\n"
        "Exit status:\n"
        "  0  the run ended with \"normal sonlanma.\"; --check found nothing\n"
        "  1  the run ended with any other stop; --check found something\n"
        "  2  a usage error, an unreadable file, a start position that is not a\n"
        "     whole number from 0 to 4095, or output that could not be written\n"
        "  3  a rule's next state is neither DUR nor a number (the message goes to\n"
        "     standard error; standard output still ends with the last three lines)\n"
        "  4  the trace and the machine disagree (a fault of the runner)\n");
    return text;
}

} // namespace runner
