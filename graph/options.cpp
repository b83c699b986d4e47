#include "options.h"

#include "platform/codepage.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>

namespace graphcli {

namespace {

const QString kHistory = QStringLiteral("history");
const QString kFormat = QStringLiteral("format");
const QString kOutput = QStringLiteral("output");
const QString kPosition = QStringLiteral("position");
const QString kTape = QStringLiteral("tape");
const QString kLite = QStringLiteral("lite");
const QString kMaxSteps = QStringLiteral("max-steps");
const QString kRows = QStringLiteral("rows");
const QString kCell = QStringLiteral("cell");
const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");

struct OptionSpec {
    QStringList names;
    QString valueName; // empty for a switch
    QStringList help;
};

const QList<OptionSpec> &optionSpecs()
{
    static const QList<OptionSpec> specs = {
        {{kHistory},
         QString(),
         {QStringLiteral("Draw the history of a run instead of the state graph: one"),
          QStringLiteral("row a step, one column a tape cell.")}},
        {{kFormat},
         QStringLiteral("FORMAT"),
         {QStringLiteral("dot, svg or png (the history: svg or png). By default the"),
          QStringLiteral("output file's ending decides; the state graph is otherwise"),
          QStringLiteral("written as DOT.")}},
        {{QStringLiteral("o"), kOutput},
         QStringLiteral("FILE"),
         {QStringLiteral("Write into FILE instead of standard output (\"-\")."),
          QStringLiteral("A PNG picture is never written to a terminal.")}},
        {{kPosition}, QStringLiteral("N"), {QStringLiteral("History: the start position of the head, 0 to 4095 (default 0).")}},
        {{kTape},
         QStringLiteral("TEXT"),
         {QStringLiteral("History: the start inscription, written into the tape from the"),
          QStringLiteral("start position on; characters past cell 4095 are dropped.")}},
        {{kLite},
         QString(),
         {QStringLiteral("History: the reduced edition's tape ends: a move off either end"),
          QStringLiteral("keeps the head on the end cell instead of stopping with"),
          QStringLiteral("\"bant aşımı!\".")}},
        {{kMaxSteps},
         QStringLiteral("N"),
         {QStringLiteral("History: stop the run with \"durdurulma.\" after N transitions"),
          QStringLiteral("(default 10000000).")}},
        {{kRows},
         QStringLiteral("N"),
         {QStringLiteral("History: at most N rows, 2 to 100000 (default 2000); a longer"),
          QStringLiteral("run shows its first and its last rows with a break between.")}},
        {{kCell},
         QStringLiteral("N"),
         {QStringLiteral("History: cells of N pixels, 1 to 64 (default: the largest up"),
          QStringLiteral("to 16 that keeps the picture within 8000 by 4000 pixels);"),
          QStringLiteral("the symbols' characters are drawn from 12 pixels on.")}},
        {{QStringLiteral("h"), kHelp}, QString(), {QStringLiteral("Print this help and exit.")}},
        {{kVersion}, QString(), {QStringLiteral("Print the version and exit.")}},
    };
    return specs;
}

const QStringList &historyOptions()
{
    static const QStringList names = {kPosition, kTape, kLite, kMaxSteps, kRows, kCell};
    return names;
}

QString dashed(const QString &name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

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

std::optional<Options::Format> formatNamed(const QString &name)
{
    const QString n = name.toLower();
    if (n == QLatin1String("dot") || n == QLatin1String("gv"))
        return Options::Dot;
    if (n == QLatin1String("svg"))
        return Options::Svg;
    if (n == QLatin1String("png"))
        return Options::Png;
    return std::nullopt;
}

} // namespace

Options parseArguments(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const OptionSpec &s : optionSpecs())
        parser.addOption(QCommandLineOption(s.names, s.help.join(QLatin1Char(' ')), s.valueName));

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return usageError(QStringLiteral("unexpected argument '%1'").arg(spelling(arguments, unknown.first())));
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
    o.action = parser.isSet(kHistory) ? Options::History : Options::Graph;
    if (parser.isSet(kOutput))
        o.output = parser.value(kOutput);
    std::optional<Options::Format> format;
    if (parser.isSet(kFormat)) {
        format = formatNamed(parser.value(kFormat));
        if (!format)
            return usageError(QStringLiteral("--format is dot, svg or png, not '%1'").arg(parser.value(kFormat)));
    } else if (o.output != QLatin1String("-")) {
        format = formatNamed(QFileInfo(o.output).suffix());
        if (!format && o.action == Options::History)
            return usageError(QStringLiteral("the ending of '%1' names no picture format: give --format svg or png").arg(o.output));
    }
    if (o.action == Options::History) {
        if (!format)
            return usageError(QStringLiteral("--history needs --format svg or png, or an --output ending in .svg or .png"));
        if (*format == Options::Dot)
            return usageError(QStringLiteral("the history is a picture: --format svg or png"));
    }
    o.format = format.value_or(Options::Dot);

    if (o.action == Options::Graph) {
        for (const QString &name : historyOptions()) {
            if (parser.isSet(name))
                return usageError(QStringLiteral("%1 belongs to a run: it needs --history").arg(dashed(name)));
        }
    }
    if (parser.isSet(kPosition))
        o.position = parser.value(kPosition);
    if (parser.isSet(kTape))
        o.inscription = platform::toCodePage(parser.value(kTape));
    o.lite = parser.isSet(kLite);
    o.maxSteps = DefaultHistorySteps;
    if (parser.isSet(kMaxSteps)) {
        bool ok = false;
        const quint64 n = parser.value(kMaxSteps).toULongLong(&ok);
        if (!ok)
            return usageError(QStringLiteral("--max-steps needs a whole number"));
        o.maxSteps = n;
    }
    if (parser.isSet(kRows)) {
        bool ok = false;
        o.rows = parser.value(kRows).toInt(&ok);
        if (!ok || o.rows < 2 || o.rows > 100000)
            return usageError(QStringLiteral("--rows needs a whole number from 2 to 100000"));
    }
    if (parser.isSet(kCell)) {
        bool ok = false;
        o.cell = parser.value(kCell).toInt(&ok);
        if (!ok || o.cell < 1 || o.cell > 64)
            return usageError(QStringLiteral("--cell needs a whole number from 1 to 64"));
    }

    const QStringList files = parser.positionalArguments();
    if (files.isEmpty())
        return usageError(QStringLiteral("no program file given"));
    if (files.size() > 1)
        return usageError(QStringLiteral("unexpected argument '%1'").arg(files[1]));
    o.file = files.first();
    return o;
}

QString versionText()
{
    return QStringLiteral("varnok-graph " VARNOK_VERSION);
}

QStringList usageLines()
{
    return {QStringLiteral("usage: varnok-graph [--format dot|svg|png] [-o FILE] FILE"),
            QStringLiteral("       varnok-graph --history [--position N] [--tape TEXT] [--lite] [--max-steps N]"),
            QStringLiteral("                    [--rows N] [--cell N] [--format svg|png] [-o FILE] FILE"),
            QStringLiteral("Try 'varnok-graph --help' for more.")};
}

QString helpText()
{
    QString text = QStringLiteral(
        "Usage: varnok-graph [options] FILE\n"
        "       varnok-graph --history [options] FILE\n"
        "\n"
        "Draws a Varnok machine program's state graph: one node a state, \"DUR\" for\n"
        "the halting rules, one edge the rules from one state to another, labelled\n"
        "\"read → write, move\" (◀ left, ▶ right, ● the head stays). Only the rules a\n"
        "run can use are drawn; the picture says how many were left out and why.\n"
        "With --history, runs the program as Run at speed 0 does and draws every\n"
        "step: one row a step from the top down, one column a tape cell, each\n"
        "symbol in its own colour, the head's cell framed, the stop underneath.\n"
        "FILE is read like a program file in the editor (Turkish code page,\n"
        "windows-1254; CR, LF and CR LF end lines; a zero byte ends the text);\n"
        "\"-\" reads standard input. SVG and PNG pictures of the graph are drawn by\n"
        "the Graphviz library; no Graphviz program is needed.\n"
        "\n"
        "Options:\n");
    constexpr qsizetype Column = 19;
    for (const OptionSpec &s : optionSpecs()) {
        QStringList names;
        for (const QString &n : s.names)
            names << dashed(n);
        QString left = QStringLiteral("  ") + names.join(QStringLiteral(", "));
        if (!s.valueName.isEmpty())
            left += QLatin1Char(' ') + s.valueName;
        if (left.size() >= Column) {
            text += left + QLatin1Char('\n');
            left.clear();
        }
        for (qsizetype i = 0; i < s.help.size(); ++i)
            text += (i == 0 ? left.leftJustified(Column) : QString(Column, QLatin1Char(' '))) + s.help[i] + QLatin1Char('\n');
    }
    text += QStringLiteral(
        "\n"
        "Exit status:\n"
        "  0  the graph or the picture was written (whatever stopped the run)\n"
        "  2  a usage error, an unreadable file, a start position that is not a\n"
        "     whole number from 0 to 4095, a graph Graphviz could not draw, or\n"
        "     output that could not be written\n");
    return text;
}

} // namespace graphcli
