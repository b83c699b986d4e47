/*
 * Turns the program's arguments into an Options value, or into one whose action is UsageError with
 * the problem's text, and prints the help, version and usage messages. One command-line parser,
 * built on first use, serves both the parsing and the printing. parseArguments first settles the
 * action, then the output and its format, then the run and picture options, and last the file
 * name; later steps rely on what earlier ones stored. A helper reports trouble by returning a
 * text, and an empty text means it found none. wantsHistory stands apart and looks at the raw
 * arguments without the parser.
 */
#include "options.h"
#include "text.h"

#include "cli/commandline.h"

#include "machine/machine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstring>

namespace graph {

namespace {

// The option names are kept without dashes, since the parser is asked for them that way;
// CommandLine::dashed adds the dashes where a message shows one.
const QString kHistory = QStringLiteral("history");
const QString kFormat = QStringLiteral("format");
const QString kOutput = QStringLiteral("output");
const QString kRows = QStringLiteral("rows");
const QString kCell = QStringLiteral("cell");
const QString kFullLabels = QStringLiteral("full-labels");
const QString kRankdir = QStringLiteral("rankdir");
const QString kDpi = QStringLiteral("dpi");
const QString kCases = QStringLiteral("cases");

// The one parser of the process: parseArguments reads the arguments into it and the print
// functions take their texts from it. Its texts go through Text::tr once, on the first call, and
// stay in that language, so the translation has to be loaded before anything here is called.
cli::CommandLine &commandLine()
{
    static cli::CommandLine l({QStringLiteral("[--format dot|svg|png|pdf] [-o FILE] FILE"),
                               QStringLiteral("--history [options] [--format svg|png] [-o FILE] FILE")},
                              QStringLiteral(VARNOK_VERSION));
    // A static initialised by a lambda adds the options exactly once, however often the function
    // is called. The lambda needs no capture because l is static too.
    static const bool built = [] {
        l.addOption({kHistory}, QString(),
                    Text::tr("Draw the history of a run instead of the state graph: one row a step, one column a "
                       "tape cell."));
        l.addOption({kFormat}, QStringLiteral("FORMAT"),
                    Text::tr("dot, svg, png or pdf (the history: svg or png). By default the output file's ending "
                       "decides; the state graph is otherwise written as DOT."));
        l.addOption({QStringLiteral("o"), kOutput}, QStringLiteral("FILE"),
                    Text::tr("Write into FILE instead of standard output (\"-\"). A PNG or PDF picture is never written "
                       "to a terminal."));
        // Cells are numbered from 0, so the last one is TapeSize - 1. The help texts below take
        // this number and the default step limit from the constants and follow them when they
        // change.
        const int last = machine::TapeSize - 1;
        cli::RunOptions::addTo(
            l, cli::RunOptions::All,
            {Text::tr("The run's start position of the head, 0 to %1 (default 0).").arg(last),
             Text::tr("The run's start inscription, written into the tape from the start position on; "
                "characters past cell %1 are dropped. Only characters of the Turkish code page (windows-1254).")
                 .arg(last),
             Text::tr("The reduced edition's tape ends: a move off either end keeps the head on the end cell "
                "instead of stopping with \"bant aşımı!\"."),
             Text::tr("Stop the run with \"durdurulma.\" after N transitions (default %1).")
                 .arg(DefaultHistorySteps)});
        l.addOption({kFullLabels}, QString(),
                    Text::tr("State graph: one label line a rule, \"read → write, move\", in the order of the "
                       "lines, instead of the grouped labels."));
        l.addOption({kRankdir}, QStringLiteral("TB|LR"),
                    Text::tr("State graph: the states from top to bottom (TB) or from left to right (LR, the "
                       "default)."));
        l.addOption({kCases}, QStringLiteral("FILE"),
                    Text::tr("State graph: run every case of the case table FILE (varnok-grade's format) and draw "
                       "how often the cases together took each rule; with --lite, on the reduced edition's tape."));
        l.addOption({kDpi}, QStringLiteral("N"),
                    Text::tr("State graph: a PNG at N dots an inch, %1 to %2 (default 96; 300 for print).")
                        .arg(MinDpi)
                        .arg(MaxDpi));
        // The bounds and the default are written out in this text, again in the checks and message
        // of readHistory and in the default of Options::rows; a change has to reach each place.
        // The same goes for --cell below.
        l.addOption({kRows}, QStringLiteral("N"),
                    Text::tr("History: at most N rows, 2 to 20000 (default 2000); a longer run shows its first and "
                       "its last rows with a break between them."));
        l.addOption({kCell}, QStringLiteral("N"),
                    Text::tr("History: cells of N pixels, 1 to 64 (default: the largest up to 16 that keeps the "
                       "picture within about 8000 by 4000 pixels); the symbols' characters are drawn from 12 "
                       "pixels on."));
        return true;
    }();
    // The variable exists for the sake of its initialiser; this keeps the compiler from warning
    // that it is not used.
    Q_UNUSED(built);
    return l;
}

// Options that have a meaning with --history alone. readOutput goes through this list to refuse
// them for a state graph, so a new history option left out of it would be accepted there and do
// nothing.
const QStringList &historyOptions()
{
    static const QStringList names = {kRows, kCell};
    return names;
}

// The counterpart for the state graph, refused together with --history. The run options are in
// neither list, because both kinds of picture can use a run.
const QStringList &graphOptions()
{
    static const QStringList names = {kFullLabels, kRankdir, kDpi, kCases};
    return names;
}

Options usageError(const QString &problem)
{
    // Starts from a fresh Options, so values half read before the problem turned up do not reach
    // the caller.
    Options o;
    o.action = Options::UsageError;
    o.problem = problem;
    return o;
}

// Serves both the value of --format and the ending of the output file. Case does not matter, so
// "PNG" and "graph.PNG" both give Png; an unknown or empty name gives nullopt and leaves the
// decision to the caller.
std::optional<Options::Format> formatNamed(const QString &name)
{
    const QString n = name.toLower();
    if (n == QLatin1String("dot") || n == QLatin1String("gv"))
        return Options::Dot;
    if (n == QLatin1String("svg"))
        return Options::Svg;
    if (n == QLatin1String("png"))
        return Options::Png;
    if (n == QLatin1String("pdf"))
        return Options::Pdf;
    return std::nullopt;
}

// Endings of pictures this program does not draw. Such an output file gets
// no DOT text under a picture's name: the user is asked for a format.
bool namesOtherPicture(const QString &suffix)
{
    // The endings are held in lower case because the suffix is lowered before the search. An
    // ending that is in neither this list nor formatNamed, such as "txt", is not refused for a
    // state graph and gets DOT text.
    static const QStringList endings{QStringLiteral("ps"),  QStringLiteral("eps"),
                                     QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("gif"),
                                     QStringLiteral("bmp"),  QStringLiteral("tif"), QStringLiteral("tiff"),
                                     QStringLiteral("webp")};
    return endings.contains(suffix.toLower());
}

} // namespace

// Works on argv with strcmp alone, as it is called before the application object exists. A "--"
// ends the options, so in "-- --history" the second word is a file name and the answer is false.
bool wantsHistory(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        if (std::strcmp(argv[i], "--history") == 0 || std::strcmp(argv[i], "-history") == 0)
            return true;
    }
    return false;
}

namespace {

// The output, its format and whether it suits the picture asked for; what
// is wrong, or an empty text.
QString readOutput(const cli::CommandLine &line, Options &o)
{
    if (line.isSet(kOutput))
        o.output = line.value(kOutput);
    // Stays empty while nothing has decided the format. That differs from Dot: the history must
    // refuse an undecided format, and the state graph must look at the file's ending before it
    // falls back to DOT.
    std::optional<Options::Format> format;
    if (line.isSet(kFormat)) {
        // An explicit --format wins over the file's ending: "--format png -o a.svg" writes a PNG
        // into a.svg. A wrong name is an error and does not fall back to the ending.
        format = formatNamed(line.value(kFormat));
        if (!format)
            return Text::tr("--format is dot, svg, png or pdf, not '%1'").arg(line.value(kFormat));
    } else if (o.output != QLatin1String("-")) {
        format = formatNamed(QFileInfo(o.output).suffix());
    }
    // The history has no text form, so it takes no default: "--history -o run.txt" without
    // --format ends here with a usage error, and so does a history for standard output.
    if (o.action == Options::History) {
        if (!format)
            return Text::tr("--history needs --format svg or png, or an --output ending in .svg or .png");
        if (*format == Options::Dot)
            return Text::tr("the history is a picture: --format svg or png");
        if (*format == Options::Pdf)
            return Text::tr("the history is drawn as SVG or PNG: --format svg or png");
        for (const QString &name : graphOptions()) {
            if (line.isSet(name))
                return Text::tr("%1 belongs to the state graph: it cannot go with --history")
                    .arg(cli::CommandLine::dashed(name));
        }
    } else {
        // The format can be empty here only when --format was not given, so "-o g.jpg" is refused
        // while "--format svg -o g.jpg" goes through.
        if (!format && o.output != QLatin1String("-") && namesOtherPicture(QFileInfo(o.output).suffix()))
            return Text::tr("the output '%1' asks for a picture that is drawn only as SVG, PNG or PDF: --format dot, "
                            "svg, png or pdf")
                .arg(o.output);
        for (const QString &name : historyOptions()) {
            if (line.isSet(name))
                return Text::tr("%1 belongs to a run: it needs --history").arg(cli::CommandLine::dashed(name));
        }
    }
    // The default matters for the state graph alone, since an undecided history has already
    // returned. readHistory checks --dpi against this field, so it must be set before that call.
    o.format = format.value_or(Options::Dot);
    return QString();
}

// The history's run and the size of its picture, or the state graph's run
// and its own options.
QString readHistory(const cli::CommandLine &line, Options &o)
{
    // Set before the options are read, so that the limit stands unless --max-steps gives another.
    // It also bounds the run that a state graph counts.
    o.run.maxSteps = DefaultHistorySteps;
    if (const QString problem = o.run.read(line); !problem.isEmpty())
        return problem;
    // One run option on the command line is enough to have the program run and its rules counted.
    for (const QString &name : cli::RunOptions::names())
        o.countRun = o.countRun || line.isSet(name);
    if (line.isSet(kCases)) {
        o.cases = line.value(kCases);
        // The cases bring their own start, inscription and step limit.
        for (const cli::RunOptions::Option own :
             {cli::RunOptions::Position, cli::RunOptions::Tape, cli::RunOptions::MaxSteps}) {
            if (line.isSet(cli::RunOptions::name(own)))
                return Text::tr("%1 cannot go with --cases: each case has its own")
                    .arg(cli::CommandLine::dashed(cli::RunOptions::name(own)));
        }
        // The cases take the place of the single run. Options such as --lite are still allowed
        // beside --cases and may have set the flag in the loop above, so it is cleared again.
        o.countRun = false;
    }
    o.fullLabels = line.isSet(kFullLabels);
    if (line.isSet(kRankdir)) {
        // Compared in upper case, so "tb" works as well; the message quotes the value as it was
        // typed.
        const QString direction = line.value(kRankdir).toUpper();
        if (direction != QLatin1String("TB") && direction != QLatin1String("LR"))
            return Text::tr("--rankdir is TB or LR, not '%1'").arg(line.value(kRankdir));
        o.topToBottom = direction == QLatin1String("TB");
    }
    if (line.isSet(kDpi)) {
        // Relies on the format that readOutput has stored. "-o g.png --dpi 300" passes, while
        // "--dpi 300" alone fails, because the output is then DOT.
        if (o.format != Options::Png)
            return Text::tr("--dpi is for a PNG picture: --format png, or an --output ending in .png");
        bool ok = false;
        // toInt clears ok for text that is not a whole number, such as "96.5", or that does not
        // fit an int; the range is checked separately. Without the option the field stays 0, which
        // is below MinDpi and so cannot be mistaken for a user's value.
        o.dpi = line.value(kDpi).toInt(&ok);
        if (!ok || o.dpi < MinDpi || o.dpi > MaxDpi)
            return Text::tr("--dpi needs a whole number from %1 to %2").arg(MinDpi).arg(MaxDpi);
    }
    if (line.isSet(kRows)) {
        bool ok = false;
        o.rows = line.value(kRows).toInt(&ok);
        if (!ok || o.rows < 2 || o.rows > 20000)
            return Text::tr("--rows needs a whole number from 2 to 20000");
    }
    if (line.isSet(kCell)) {
        bool ok = false;
        o.cell = line.value(kCell).toInt(&ok);
        // 0 is refused from the user because in Options::cell it means that the size is chosen to
        // suit the picture.
        if (!ok || o.cell < 1 || o.cell > 64)
            return Text::tr("--cell needs a whole number from 1 to 64");
    }
    return QString();
}

} // namespace

Options parseArguments(const QStringList &arguments)
{
    cli::CommandLine &line = commandLine();
    Options o;
    // Help and version return before the checks below, so they need neither a file nor options
    // that fit together.
    switch (line.parse(arguments)) {
    case cli::CommandLine::Error:
        return usageError(line.problem());
    case cli::CommandLine::Help:
        o.action = Options::Help;
        return o;
    case cli::CommandLine::Version:
        o.action = Options::Version;
        return o;
    case cli::CommandLine::Run:
        break;
    }
    // Must come before readOutput, which picks its rules by the action.
    o.action = line.isSet(kHistory) ? Options::History : Options::Graph;
    QString problem = readOutput(line, o);
    // The first problem wins: readHistory is skipped after a failure, as it would otherwise work
    // with a format that was never settled.
    if (problem.isEmpty())
        problem = readHistory(line, o);
    if (!problem.isEmpty())
        return usageError(problem);

    // Looked at last, so a wrong option is reported before a missing file. Exactly one name is
    // accepted; with several, the message names the second, the first one too many.
    const QStringList files = line.positionalArguments();
    if (files.isEmpty())
        return usageError(Text::tr("no program file given"));
    if (files.size() > 1)
        return usageError(cli::CommandLine::unexpectedArgument(files[1]));
    o.file = files.first();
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

int printHelp()
{
    // The line breaks are part of the texts, which are wrapped by hand. Qt finds a translation by
    // the source text, so a changed word here needs the translation changed too, or the English
    // text is shown.
    const QString description = Text::tr(
        "Draws a Varnok machine program's state graph: one node a state, \"DUR\" for\n"
        "the halting rules, one edge the rules from one state to another, labelled\n"
        "as textbooks label them: \"read → write, move\" (◀ left, ▶ right, ● the head\n"
        "stays), \"read → move\" for a rule that writes back what it reads, rules of\n"
        "one action on one line (a, b → ▶) and neighbours of the alphabet as a range\n"
        "(a–z → A–Z, ▶). The graph holds the rules the machine's rule search finds;\n"
        "the picture says how many were left out and why, and draws the states no\n"
        "run reaches from state 1 apart, grey and dashed, naming them.\n"
        "With --position, --tape, --lite or --max-steps, the program is run too,\n"
        "and each edge is drawn by how often that run took its rules (the line's\n"
        "width, the count after each label line; rules never taken in light grey),\n"
        "with the run's stop under the picture; with --cases, all the cases of a\n"
        "case table together, so that the rules no case takes stand out.\n"
        "With --history, runs the program as Run at speed 0 does and draws every\n"
        "step: one row a step from the top down, one column a tape cell under a\n"
        "ruler of cell numbers, each symbol in its own colour, the head's cell\n"
        "framed (in its state's colour where the cells are small), the stop\n"
        "underneath. A run proved to come back to where it was ends with the first\n"
        "round of its loop, marked beside the rows.\n"
        "FILE is read like a program file in the editor (Turkish code page,\n"
        "windows-1254; CR, LF and CR LF end lines; a zero byte ends the text);\n"
        "\"-\" reads standard input. The SVG, PNG and PDF pictures of the graph are\n"
        "drawn by the Graphviz library; no Graphviz program is needed.\n");
    const QString details = Text::tr(
        "The texts of the program and of its pictures are Turkish when the locale\n"
        "is Turkish (LANG, LC_MESSAGES, LC_ALL) and English otherwise; the\n"
        "machine's own texts (the stop, \"Konum\", \"Durum\", \"Adım\") are the same\n"
        "in every language.\n"
        "\n"
        "Exit status:\n"
        "  0  the graph or the picture was written, whatever stopped the run\n"
        "  2  a usage error, an unreadable file, a graph Graphviz could not draw,\n"
        "     or output that could not be written\n");
    const QString limits = Text::tr("A picture of the state graph (SVG or PNG) is drawn for at most %1 states and\n"
                              "%2 edges; a larger graph is refused with exit status 2, and --format dot\n"
                              "still gives its DOT text.\n")
                               .arg(MaxPictureStates)
                               .arg(MaxPictureEdges);
    // The limits end with a line break of their own, so the added one leaves a blank line before
    // the details.
    return commandLine().printHelp(description, limits + QLatin1Char('\n') + details);
}

} // namespace graph
