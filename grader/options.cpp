/*
 * Turns the grader's arguments into an Options value, or into one text that says what is wrong
 * with them, and holds the texts of --help. A single parser, built on first use, serves both the
 * parsing and the printing, so the options accepted and the options explained come from one list.
 * parseArguments passes the parsed line through a chain of readers, each storing its group of
 * options and able to end the chain with a problem. Later readers build on what earlier ones
 * stored, so their order is part of the logic. What remains after the options is the case table,
 * then the programs.
 */
#include "options.h"

#include "casetable.h"
#include "generated.h"
#include "text.h"

#include "cli/commandline.h"
#include "cli/runoptions.h"
#include "machine/machine.h"
#include "platform/codepage.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QLocale>
#include <QRegularExpression>
#include <limits>

namespace grader {

namespace {

// Option names without their dashes. addOptions registers them and the readers look them up and
// put them in messages, so a name changed here changes everywhere at once.
const QString kJobs = QStringLiteral("jobs");
const QString kAscii = QStringLiteral("ascii");
const QString kSummary = QStringLiteral("summary");
const QString kCsv = QStringLiteral("csv");
const QString kJson = QStringLiteral("json");
const QString kJunit = QStringLiteral("junit");
const QString kReference = QStringLiteral("reference");
const QString kRoster = QStringLiteral("roster");
const QString kHtml = QStringLiteral("html");
const QString kFeedback = QStringLiteral("feedback");
const QString kGradescope = QStringLiteral("gradescope");
const QString kVpl = QStringLiteral("vpl");
const QString kRandom = QStringLiteral("random");
const QString kAllWords = QStringLiteral("all-words");
const QString kAlphabet = QStringLiteral("alphabet");
const QString kLength = QStringLiteral("length");
// Taken from the shared run options, because RunOptions::addTo does the registering; a literal
// here could stop matching the name it registers.
const QString kPosition = cli::RunOptions::name(cli::RunOptions::Position);
const QString kSeed = QStringLiteral("seed");

// Every option once: the parser and --help are built from this list.
void addOptions(cli::CommandLine &l)
{
    l.addOption({QStringLiteral("j"), kJobs}, QStringLiteral("N"),
                Text::tr("Grade on N threads, at most twice the processor cores (default: one a core)."));
    l.addOption({kAscii}, QString(), Text::tr("Mark passed and failed cases with + and - instead of \u2713 and \u2717."));
    l.addOption({kSummary}, QString(), Text::tr("Show only the points of each program on the terminal, without the cases and the failures."));
    l.addOption({kCsv}, Text::tr("FILE"), Text::tr("Write the table as CSV for a spreadsheet (see below)."));
    l.addOption({kJson}, Text::tr("FILE"),
                Text::tr("Write every result as JSON: each program's every case with its verdict, stop, steps, tape and reason."));
    l.addOption({kJunit}, Text::tr("FILE"), Text::tr("Write JUnit XML: one test suite a program, one test case a case."));
    l.addOption({kReference}, Text::tr("FILE"),
                Text::tr("The teacher's program: a case with empty stop and tape columns expects what it does."));
    l.addOption({kRoster}, Text::tr("FILE"),
                Text::tr("The class list: a row for every student on it, in its order, a submission or not (see below)."));
    l.addOption({kHtml}, Text::tr("FILE"),
                Text::tr("Write the teacher's page: one self-contained HTML file with the class, each case's pass rate, the "
                      "copies and every student's failures (Turkish)."));
    l.addOption({kFeedback}, Text::tr("FOLDER"),
                Text::tr("Write one HTML file a student into FOLDER, in Turkish, with the points, the failures, the check's "
                      "findings and a picture of a failed run; hidden cases stay hidden."));
    // This option and --vpl are meant for one submission, but parseArguments does not count the
    // programs for them.
    l.addOption({kGradescope}, Text::tr("FILE"),
                Text::tr("Write Gradescope's results.json for one submission (an autograder's /autograder/results/results.json)."));
    l.addOption({kVpl}, QString(),
                Text::tr("Write Moodle VPL's evaluation (comments and \"Grade :=>>\") for one submission on standard output, "
                      "instead of the table."));
    l.addOption({kRandom}, QStringLiteral("N"),
                Text::tr("Add N cases of distinct random words, each expected to end as the reference ends (needs --reference)."));
    // The English locale groups the digits with commas whatever the user's locale is, in the
    // manner of the 262,144 written out in details().
    l.addOption({kAllWords}, QString(),
                Text::tr("Add a case for every word over the alphabet of the lengths --length gives, shortest first, each "
                      "expected to end as the reference ends (needs --reference; at most %1 words).")
                    .arg(QLocale(QLocale::English).toString(qulonglong(MaxGeneratedCases))));
    l.addOption({kAlphabet}, Text::tr("CHARS"),
                Text::tr("The symbols of the generated inscriptions, in the order words are sorted by (default: those of "
                      "the table's inscriptions, or 01)."));
    l.addOption({kLength}, QStringLiteral("MIN-MAX"),
                Text::tr("The length of the generated inscriptions (default 1-8, with --all-words 0-6)."));
    // The shared option gets a help text of its own, since here the position concerns the
    // generated cases alone and its default depends on the table.
    cli::RunOptions::Help help;
    help.position = Text::tr("The start position of the generated cases (default: the position most of the table's cases "
                          "use, or 0).");
    cli::RunOptions::addTo(l, cli::RunOptions::Position, help);
    l.addOption({kSeed}, QStringLiteral("S"),
                Text::tr("The seed of the generated cases (default: a new one, shown in every report)."));
}

QString synopsis()
{
    return Text::tr("[options] CASES PROGRAM-OR-FOLDER...");
}

// Built on first use, after the translation is loaded.
cli::CommandLine &commandLine()
{
    // Static, so the synopsis and the option texts keep the language that was loaded at the first
    // call. The Turkish translation that main may load after parsing does not change them.
    static cli::CommandLine l({synopsis()}, QStringLiteral(VARNOK_VERSION));
    // The comma expression runs addOptions and yields true, which makes the registration part of
    // initialising a static: it happens once, however often commandLine() is called. As a plain
    // statement it would add every option again on each call.
    static const bool built = (addOptions(l), true);
    Q_UNUSED(built);
    return l;
}

// Starts from a fresh Options, so nothing the readers stored before the problem turned up leaves
// with it: the caller gets the action and the text, and defaults for the rest.
Options usageError(const QString &problem)
{
    Options o;
    o.action = Options::UsageError;
    o.problem = problem;
    return o;
}

// Reads a whole number from 0 to max. The range is tested after *value is written, so *value means
// something only when the result is true; callers give up at once on false.
bool number(const QString &text, quint64 max, quint64 *value)
{
    // The pattern is needed beside toULongLong, which ignores white space around a number and
    // would read " 5" as 5.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(text).hasMatch())
        return false;
    // ok turns false when the digits do not fit 64 bits, as with 18446744073709551616. That makes
    // number() useful even with the largest quint64 as max, which is how readSeed calls it: there
    // the comparison with max can refuse nothing.
    bool ok = false;
    *value = text.toULongLong(&ok);
    return ok && *value <= max;
}

} // namespace

namespace {

// Each reader below takes a group of options into `o` and returns what is
// wrong with them, or an empty text.

QString readOutputs(const cli::CommandLine &parser, Options &o)
{
    // Shared by the numeric check below and written to o.jobs only after it has passed, so a
    // refused value never reaches the options.
    quint64 n = 0;
    if (parser.isSet(kJobs)) {
        // 0 is refused although Options::jobs uses 0 for one thread a core: that setting is
        // reached by leaving the option out. The cap of 1024 keeps the cast to int exact; the
        // bound of twice the cores that the help names is not applied here.
        if (!number(parser.value(kJobs), 1024, &n) || n == 0)
            return Text::tr("--jobs needs a whole number from 1 to 1024");
        o.jobs = int(n);
    }
    o.ascii = parser.isSet(kAscii);
    o.summary = parser.isSet(kSummary);
    // An option left out is taken to give an empty text, and the rest of the code reads empty as
    // "not asked for": readGeneratedKind tests o.reference that way.
    o.csv = parser.value(kCsv);
    o.json = parser.value(kJson);
    o.junit = parser.value(kJunit);
    o.reference = parser.value(kReference);
    o.roster = parser.value(kRoster);
    o.html = parser.value(kHtml);
    o.feedback = parser.value(kFeedback);
    o.gradescope = parser.value(kGradescope);
    o.vpl = parser.isSet(kVpl);
    // Since empty stands for "not asked for", --csv "" would otherwise pass as no report at all,
    // without a word. isSet tells the two apart. The flags are not in this list, as they carry no
    // value.
    for (const QString &name : {kCsv, kJson, kJunit, kReference, kRoster, kHtml, kFeedback, kGradescope}) {
        if (parser.isSet(name) && parser.value(name).isEmpty())
            return Text::tr("--%1 needs a file name").arg(name);
    }
    return QString();
}

// --random or --all-words, and the options that only they use.
QString readGeneratedKind(const cli::CommandLine &parser, Options &o)
{
    RandomCases &r = o.random;
    // Has to come before the branches below: they test --random first, so with both options given
    // --all-words would be dropped silently.
    if (parser.isSet(kRandom) && parser.isSet(kAllWords))
        return Text::tr("--random and --all-words cannot be used together: --all-words already has every word");
    if (parser.isSet(kRandom)) {
        quint64 n = 0;
        // 0 is accepted and leaves the count as it is without the option. Even then the reference
        // is demanded, and --alphabet, --length, --position and --seed are allowed beside it. The
        // upper bound fits an int, so the cast below loses nothing.
        if (!number(parser.value(kRandom), 1'000'000, &n))
            return Text::tr("--random needs a whole number from 0 to 1000000");
        r.count = int(n);
        if (o.reference.isEmpty())
            return Text::tr("--random needs --reference: the generated cases expect what the reference does");
    } else if (parser.isSet(kAllWords)) {
        // These lengths replace the 1 to 8 of RandomCases and stand unless readPlacement finds a
        // --length. Length 0 is the empty word, so over two symbols the defaults mean 1 + 2 + 4 +
        // 8 + 16 + 32 + 64 = 127 words.
        r.allWords = true;
        r.minLength = 0;
        r.maxLength = 6;
        if (o.reference.isEmpty())
            return Text::tr("--all-words needs --reference: the generated cases expect what the reference does");
        if (parser.isSet(kSeed))
            return Text::tr("--seed has no use with --all-words: its words are not drawn at random");
    } else {
        // These four only shape generated cases and would do nothing here, so they are refused
        // rather than ignored. The list's order decides which one is named: --seed 1 --length 2-3
        // complains about --length.
        for (const QString &name : {kAlphabet, kLength, kPosition, kSeed}) {
            if (parser.isSet(name))
                return Text::tr("--%1 has no use without --random or --all-words").arg(name);
        }
    }
    return QString();
}

// Without the option r.alphabet stays empty, which means that the symbols are to be taken from the
// table; an empty text given on purpose therefore has to be an error. A failed check leaves the
// refused alphabet in r, which does no harm, as parseArguments then returns a fresh Options.
QString readAlphabet(const cli::CommandLine &parser, RandomCases &r)
{
    if (!parser.isSet(kAlphabet))
        return QString();
    r.alphabet = parser.value(kAlphabet);
    if (r.alphabet.isEmpty())
        return Text::tr("--alphabet needs at least one symbol");
    // A round trip finds what the code page cannot hold: such a character does not come back as
    // itself. The texts are compared whole, so the message cannot say which character it was.
    if (platform::fromCodePage(platform::toCodePage(r.alphabet)) != r.alphabet)
        return Text::tr("--alphabet holds a character the Turkish code page has no cell for");
    for (qsizetype i = 0; i < r.alphabet.size(); ++i) {
        // indexOf gives a symbol's first place, so a symbol found earlier than i is a repeat: in
        // "aba" the a at 2 is found at 0. With a repeated symbol, different choices of symbols
        // would spell the same word, while the generated words are to be distinct.
        if (r.alphabet.indexOf(r.alphabet[i]) != i)
            return Text::tr("--alphabet names the symbol %1 twice").arg(r.alphabet[i]);
    }
    // The space, 0x20, is allowed; what is below it and 0x7f are not. as_const keeps the loop from
    // detaching the shared string.
    for (const QChar ch : std::as_const(r.alphabet)) {
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7f)
            return Text::tr("--alphabet holds a control character");
    }
    return QString();
}

// The inscriptions' lengths and their position, which must fit the tape
// together.
QString readPlacement(const cli::CommandLine &parser, RandomCases &r)
{
    if (parser.isSet(kLength)) {
        // At most four digits a side, so toInt cannot overflow. Both numbers are required: "8"
        // does not match, while "8-8" asks for one length and "0-0" for the empty word alone. Only
        // MAX is compared with the tape, as MIN is already known not to be above it.
        static const QRegularExpression range(QStringLiteral("^([0-9]{1,4})-([0-9]{1,4})$"));
        const auto m = range.match(parser.value(kLength));
        if (!m.hasMatch() || m.captured(1).toInt() > m.captured(2).toInt() || m.captured(2).toInt() > machine::TapeSize)
            return Text::tr("--length needs MIN-MAX, two whole numbers from 0 to %1, MIN not above MAX").arg(machine::TapeSize);
        r.minLength = m.captured(1).toInt();
        r.maxLength = m.captured(2).toInt();
    }
    // The shared reader parses --position and words its own problem; of this temporary RunOptions
    // only the position is kept.
    cli::RunOptions run;
    if (const QString problem = run.read(parser, cli::RunOptions::Position); !problem.isEmpty())
        return problem;
    r.position = run.position;
    // Kept apart from the value, because --position 0 is a choice, while no option at all leaves
    // the position to be taken from the table's cases.
    r.positionGiven = parser.isSet(kPosition);
    // Tested last, when the lengths and the position are both known, and with the defaults when an
    // option is missing. An inscription covers the cells from position to position + maxLength -
    // 1, so a sum equal to TapeSize still fits: with the default maximum of 8, TapeSize - 8 is the
    // last position accepted.
    if (r.position + r.maxLength > machine::TapeSize)
        return Text::tr("--length and --position: an inscription of %1 cells from position %2 does not fit on the "
                     "tape of %3 cells")
            .arg(r.maxLength)
            .arg(r.position)
            .arg(machine::TapeSize);
    return QString();
}

// Any 64-bit number can be a seed, 0 included, so seedGiven and not the value tells whether one
// was asked for. Going through n leaves r.seed untouched when the text is refused.
QString readSeed(const cli::CommandLine &parser, RandomCases &r)
{
    if (!parser.isSet(kSeed))
        return QString();
    quint64 n = 0;
    if (!number(parser.value(kSeed), std::numeric_limits<quint64>::max(), &n))
        return Text::tr("--seed needs a whole number");
    r.seed = n;
    r.seedGiven = true;
    return QString();
}

} // namespace

// Help and version return before the readers run, so the values of other options beside them are
// not judged. After that, each problem found, in an option or in the positional arguments, ends in
// usageError.
Options parseArguments(const QStringList &arguments)
{
    // The first call builds the parser with its translated texts, so the translation has to be
    // loaded by now; main does that beforehand.
    cli::CommandLine &parser = commandLine();
    Options o;
    switch (parser.parse(arguments)) {
    case cli::CommandLine::Error:
        return usageError(parser.problem());
    case cli::CommandLine::Help:
        o.action = Options::Help;
        return o;
    case cli::CommandLine::Version:
        o.action = Options::Version;
        return o;
    case cli::CommandLine::Run:
        break;
    }
    // The first problem stops the chain, so one is reported at a time. readOutputs goes first
    // because readGeneratedKind needs o.reference. readGeneratedKind goes before readPlacement
    // because its 0 to 6 for --all-words would otherwise overwrite the lengths given with
    // --length.
    QString problem = readOutputs(parser, o);
    if (problem.isEmpty())
        problem = readGeneratedKind(parser, o);
    if (problem.isEmpty())
        problem = readAlphabet(parser, o.random);
    if (problem.isEmpty())
        problem = readPlacement(parser, o.random);
    if (problem.isEmpty())
        problem = readSeed(parser, o.random);
    if (!problem.isEmpty())
        return usageError(problem);

    // Looked at after the options, so a wrong option is reported even when the case table is
    // missing too.
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usageError(Text::tr("no case table given"));
    // A single argument is always taken for the case table, even if it names a program, so the
    // program is what is reported missing.
    if (positional.size() == 1)
        return usageError(Text::tr("no program file or folder given"));
    // "cases.tsv a.vnk week2" gives cases.tsv as the table and a.vnk and week2 as the programs. At
    // least two arguments are left here, so programs is not empty; whether each one is a file or a
    // folder is not decided here.
    o.cases = positional.first();
    o.programs = positional.mid(1);
    return o;
}

// The two texts are translated at this call, the option texts when the parser was built. In main
// the languages agree, since the switch to Turkish is made for grading only.
int printHelp()
{
    return commandLine().printHelp(description(), details());
}

int printVersion()
{
    return commandLine().printVersion();
}

// Expects the text parseArguments left in Options::problem, which is already translated and is
// passed on unchanged.
int printUsageError(const QString &problem)
{
    return commandLine().usageError(problem);
}

// Writes r as it stands, so an alphabet, position or seed that was chosen because its option was
// left out has to be stored in r before this is called. With the alphabet still empty, --alphabet
// would be followed by no symbol and the options would not repeat the cases.
QString randomSettings(const RandomCases &r)
{
    // No seed in this form: readGeneratedKind refuses --seed beside --all-words, so a command
    // copied from a report would fail with it.
    if (r.allWords) {
        return QStringLiteral("--all-words --alphabet %1 --length %2-%3 --position %4")
            .arg(r.alphabet)
            .arg(r.minLength)
            .arg(r.maxLength)
            .arg(r.position);
    }
    // The number is count, what was asked for, and not made, so that the options repeat the
    // request itself.
    return QStringLiteral("--random %1 --alphabet %2 --length %3-%4 --position %5 --seed %6")
        .arg(r.count)
        .arg(r.alphabet)
        .arg(r.minLength)
        .arg(r.maxLength)
        .arg(r.position)
        .arg(r.seed);
}

QString description()
{
    return Text::tr(
        "Runs every program on every case of the case table CASES, exactly as\n"
        "varnok-run runs it, and reports which cases each program passes. A folder\n"
        "stands for its *.vnk files, sorted by name (not those in its subfolders).\n");
}

// Long, as it is the help's text: its paragraphs are kept whole, so that each
// is translated whole.
QString details()
{
    // Each block is translated and has its markers filled before it is appended, so %1 is the step
    // limit in the first block and the limit on generated cases in the second. Markers are filled
    // by number and not by place: %2, the last start position, stands above %1 in the first text.
    // It is TapeSize - 1 because positions count from 0.
    QString text;
    text += Text::tr(
                "The case table is a text file, UTF-8 or windows-1254 (a file that is not\n"
                "valid UTF-8 is read as windows-1254). One case a line, its columns\n"
                "separated by tabs; blank lines and lines starting with # are skipped, so\n"
                "a first line of column names may start with #. Trailing empty columns may\n"
                "be left out. The columns, and what an empty one means:\n"
                "  1 name         shown in the reports (empty: the line number)\n"
                "  2 position     the start position, 0 to %2 (empty: 0)\n"
                "  3 inscription  the start inscription (empty: nothing written)\n"
                "  4 stop         normal: the run ends with \"normal sonlanma.\"; error: any\n"
                "                 other stop but the step limit and a loop; loop (or döngü):\n"
                "                 the run never stops, as proved by a loop, and its tape\n"
                "                 is not checked (leave the tape column empty or -); or\n"
                "                 one stop text exactly, such as \"bant aşımı!\" (empty: not\n"
                "                 checked)\n"
                "  5 tape         the cells from the first to the last that is not blank,\n"
                "                 blanks between them written as 0; - means not checked\n"
                "                 (empty: an all-blank tape)\n"
                "  6 steps        the step limit; a run that reaches it fails the case with\n"
                "                 \"step limit exceeded\" (empty: %1)\n"
                "  7 points       the weight of the case (empty: 1)\n"
                "  8 hidden       gizli: the students' feedback never shows the case's\n"
                "                 inscription or tape (empty: shown)\n"
                "With --reference, a case whose stop and tape columns are both empty takes\n"
                "the reference program's stop and tape as expected, or a loop when the\n"
                "reference loops; a case whose reference run reaches the step limit is\n"
                "left out, with a note.\n"
                "\n"
                "Every run is watched for a loop: a run that comes back to the state, head\n"
                "and tape it had after an earlier step repeats itself for ever. Its case\n"
                "fails at once, unless it expects a loop, with the first step of the loop\n"
                "(\u03bc) and its length (\u03bb) in the reason.\n"
                "\n")
                .arg(QLocale(QLocale::English).toString(qulonglong(DefaultStepLimit)))
                .arg(machine::TapeSize - 1);
    // The limit comes from the constant that the help of --all-words also prints, so the two texts
    // cannot disagree.
    text += Text::tr(
                "Generated cases, with --reference: --random N adds N distinct words drawn\n"
                "at random; --all-words adds every word of the lengths --length gives, the\n"
                "shorter first and words of one length in the order of the symbols in\n"
                "--alphabet (shortlex order), at most %1 of them. Each is\n"
                "expected to end as the reference ends, and the table may then hold no\n"
                "case at all. A random case that fails is made smaller before it is\n"
                "reported: a symbol dropped, or one replaced by the alphabet's first, for\n"
                "as long as the program still fails it in the same way. For every program\n"
                "the reports name the shortest generated word it fails on, with the\n"
                "varnok-run command that repeats the run. Every report states the settings\n"
                "and the number of words.\n"
                "\n")
                .arg(QLocale(QLocale::English).toString(qulonglong(MaxGeneratedCases)));
    text += Text::tr(
                "Reports go into a temporary file beside each and take its place only when\n"
                "the grading is complete: a grading interrupted (Ctrl+C, SIGTERM, a reader\n"
                "of standard output that goes away) leaves the previous reports as they\n"
                "were. A device, a FIFO or /dev/stdout is written as results come; \"-\" is\n"
                "standard output, in the table's place, so --json - streams the JSON. An\n"
                "output that is an input (the case table, the class list, the reference,\n"
                "a program) or another output is refused with exit status 2.\n"
                "\n"
                "File names are bytes: a name that is not valid UTF-8 is shown with each\n"
                "such byte as \\xFC in the table, the CSV and JUnit, and is in the JSON as\n"
                "the character U+DC80 plus the byte (\"\\udcfc\"), as Python's\n"
                "surrogateescape reads it: os.fsencode gives the name's bytes back.\n"
                "\n");
    // The figures in this block are written out, unlike the limits above that come from constants:
    // 20 columns, groups of ten, one second, 262,144 bytes and the exit statuses. Whoever changes
    // one of them in the code that applies it has to change it here by hand.
    text += Text::tr(
                "On a terminal a table shows a row a program and a column a case (more\n"
                "than 20 side by side in groups of ten, each headed by the number of its\n"
                "first case), with the points and the percentage rounded to the nearest\n"
                "tenth, and under it the first reason of every failed case, ending with\n"
                "the varnok-run command that repeats the run. The table fits the\n"
                "terminal's width: a long name is cut in the middle, and the cases that do\n"
                "not fit go on further lines of the row. Into a pipe or a file every row is\n"
                "one line. Control characters are shown in caret notation (^[ for ESC).\n"
                "A progress bar goes to standard error when it is a terminal and grading\n"
                "takes more than a second.\n"
                "\n"
                "A program file whose name begins with - is given after --, which ends\n"
                "the options: varnok-grade cases.tsv -- -2+3.vnk\n"
                "\n"
                "CSV: UTF-8 with a byte order mark, fields separated by semicolons and\n"
                "numbers written with a decimal comma, as a spreadsheet in a Turkish locale\n"
                "reads them; a row a program, a column a case (1 passed, 0 failed), then\n"
                "the points, the percentage and why a program could not be graded.\n"
                "A field that a spreadsheet would read as a formula (one that begins with\n"
                "= or @, or with + or - followed by more than letters) is written after\n"
                "an apostrophe. With --random, the settings of the generated cases follow\n"
                "the table after an empty row, on a line that begins with #.\n"
                "\n"
                "The class list of --roster is a text file like the case table: a student\n"
                "a line, with the student number, the name and the submission's file name\n"
                "or a pattern with * and ? that finds it (empty: a file whose name holds\n"
                "the number), separated by tabs or semicolons. A first line of column\n"
                "names is skipped. Every student gets a row, in the list's order; one\n"
                "without a file fails every case with \"no submission\", and the files\n"
                "that match nobody follow the class. A file given twice, or under a second\n"
                "name (a hard or symbolic link), is graded once, with a note.\n"
                "\n"
                "--html and --feedback write Turkish pages that need no network and no\n"
                "script, and the rest of such a run is in Turkish too. A student's page\n"
                "names a hidden case (gizli in the eighth column) and the kind of its\n"
                "failure, never its inscription or tape. --gradescope and --vpl grade one\n"
                "submission in the format of Gradescope's autograder (results.json) or\n"
                "Moodle VPL (Grade :=>> on standard output, scaled to VPL_GRADEMAX).\n"
                "\n"
                "A program file that cannot be read, is a folder, a FIFO or a device, is\n"
                "larger than 262,144 bytes, holds a zero byte (a binary file) or no text\n"
                "fails every case with that reason; the other programs are not affected.\n"
                "\n"
                "Exit status:\n"
                "  0  every case of every program passed\n"
                "  1  some case failed\n"
                "  2  a usage error, a case table that cannot be read or has bad lines\n"
                "     (each reported as CASES:LINE: message), a reference program that\n"
                "     cannot be read, or output that could not be written\n");
    return text;
}

} // namespace grader
