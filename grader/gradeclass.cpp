#include "gradeclass.h"

#include "casetable.h"
#include "csvreport.h"
#include "feedback.h"
#include "files.h"
#include "generated.h"
#include "gradescope.h"
#include "htmlreport.h"
#include "jsonreport.h"
#include "junitreport.h"
#include "output.h"
#include "pool.h"
#include "progress.h"
#include "reference.h"
#include "roster.h"
#include "terminalreport.h"
#include "text.h"

#include "cli/files.h"
#include "cli/output.h"

#include "machine/programfile.h"
#include "platform/codepage.h"
#include "platform/errors.h"
#include "platform/filename.h"
#include "platform/filewriter.h"

#include <QFileInfo>
#include <QLocale>
#include <cstring>
#include <limits>
#include <memory>
#include <sched.h>
#include <sys/stat.h>
#include <thread>

namespace grader {

namespace {

constexpr int UsageStatus = 2;

// The programs the arguments name: files as given, folders as their *.vnk
// entries. A folder named like a program file (a shell's submissions/*.vnk
// may name one) is a program that cannot be read, not a folder to look in.
QStringList programPaths(const QStringList &arguments)
{
    QStringList paths;
    for (const QString &a : arguments) {
        struct stat st;
        const bool folder = ::stat(platform::encodeFileName(a).constData(), &st) == 0 && S_ISDIR(st.st_mode);
        if (folder && !a.endsWith(QLatin1String(".vnk"), Qt::CaseInsensitive))
            paths << programsInFolder(a);
        else
            paths << a;
    }
    return paths;
}

} // namespace

int availableCores()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

namespace {

// The threads that grade: -j, at most twice the cores (a -j 1024 would only
// hold more programs' results at once, not grade faster), or one a core.
int workers(const Options &o)
{
    return o.jobs > 0 ? std::min(o.jobs, 2 * availableCores()) : availableCores();
}

// The time grading began, or the one SOURCE_DATE_EPOCH gives, so that a
// report can be made again byte for byte.
QDateTime startTime()
{
    bool ok = false;
    const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
    return ok && epoch >= 0 ? QDateTime::fromSecsSinceEpoch(epoch, Qt::UTC) : QDateTime::currentDateTimeUtc();
}

// The reports asked for, the terminal's first, and the files they write.
struct Reports {
    std::vector<std::unique_ptr<Report>> reports;
    std::vector<std::shared_ptr<OutputFile>> files;
    TerminalReport *terminal = nullptr;
    JsonReport *json = nullptr; // when asked for
    HtmlReport *page = nullptr; // the same
};

// The case table's cases and the programs to grade, as the roster orders
// them when there is one; false once the problem is reported.
bool readCasesAndPrograms(const Options &o, GradingRun &run)
{
    try {
        const QByteArray bytes = readCaseTable(o.cases);
        const CaseTable table = parseCaseTable(bytes, o.cases);
        if (!table.errors.isEmpty()) {
            for (const QString &e : table.errors)
                cli::writeLine(stderr, e);
            cli::writeLine(stderr, Text::tr("%1: read as %2").arg(o.cases, table.encoding == Encoding::Utf8
                                                                   ? encodingName(table.encoding)
                                                                   : Text::tr("windows-1254, since it is not valid UTF-8")));
            return false;
        }
        run.cases = table.cases;
        std::optional<Roster> roster;
        if (!o.roster.isEmpty()) {
            // Read as the case table is: a text file of bounded size.
            roster = parseRoster(readCaseTable(o.roster), o.roster);
            if (!roster->errors.isEmpty()) {
                for (const QString &e : std::as_const(roster->errors))
                    cli::writeLine(stderr, e);
                return false;
            }
            if (roster->students.isEmpty()) {
                cli::printError(Text::tr("%1 holds no student").arg(o.roster));
                return false;
            }
        }
        const Rows rows = makeRows(programPaths(o.programs), roster);
        run.rows = rows.rows;
        run.roster = roster.has_value();
        run.notes << rows.notes;
        for (const Submission &row : std::as_const(run.rows))
            run.programPaths << row.path;
    } catch (const platform::Error &e) {
        cli::printError(e.message());
        return false;
    }
    if (run.programPaths.isEmpty()) {
        cli::printError(Text::tr("no program files: the folders given hold no *.vnk file"));
        return false;
    }
    return true;
}

// Whether --all-words stays within the cases allowed; reported when not.
bool wordsWithinLimit(const RandomCases &r, const GradingRun &run)
{
    if (!r.allWords)
        return true;
    const QString alphabet = r.alphabet.isEmpty() ? tableAlphabet(run.cases) : r.alphabet;
    const quint64 words = wordCount(int(platform::toCodePage(alphabet).size()), r.minLength, r.maxLength);
    if (words <= MaxGeneratedCases)
        return true;
    const QLocale english(QLocale::English);
    cli::printError(Text::tr("--all-words would make %1 cases (every word of %2 to %3 symbols over %4), "
                          "more than the %5 allowed")
                        .arg(words == std::numeric_limits<quint64>::max() ? Text::tr("more than 2^64")
                                                                           : english.toString(qulonglong(words)))
                        .arg(r.minLength)
                        .arg(r.maxLength)
                        .arg(alphabet, english.toString(qulonglong(MaxGeneratedCases))));
    return false;
}

// With --reference: the generated cases added, and every case that takes
// its expectation from the reference given it; false once the problem is
// reported.
bool useReference(const Options &o, GradingRun &run)
{
    if (o.reference.isEmpty())
        return true;
    run.reference = o.reference;
    const Program reference = loadProgram(o.reference);
    if (!reference.problem.isEmpty()) {
        cli::printError(Text::tr("the reference program cannot be used: %1").arg(reference.problem));
        return false;
    }
    if (o.random.count > 0 || o.random.allWords) {
        run.random = true;
        run.randomCases = o.random;
        if (!wordsWithinLimit(run.randomCases, run))
            return false;
        run.cases << generatedCases(run.randomCases, run.cases);
        run.referenceLines = reference.lines;
    }
    applyReference(run, *reference.lines, workers(o));
    return true;
}

// Whether every report goes to a file of its own, none of them an input:
// the case table, the class list, the reference or a program graded,
// through hard and symbolic links too. Checked before anything is written;
// a clash is reported in one line that names both files.
bool outputsApart(const Options &o, const GradingRun &run)
{
    const std::pair<QString, QString> outputs[] = {{QStringLiteral("--csv"), o.csv},
                                                   {QStringLiteral("--json"), o.json},
                                                   {QStringLiteral("--junit"), o.junit},
                                                   {QStringLiteral("--html"), o.html},
                                                   {QStringLiteral("--gradescope"), o.gradescope}};
    for (size_t i = 0; i < std::size(outputs); ++i) {
        // Named rather than bound, so that the lambda below may capture them
        // with every compiler the fuzz build uses.
        const QString &option = outputs[i].first;
        const QString &path = outputs[i].second;
        if (path.isEmpty())
            continue;
        for (size_t j = 0; j < i; ++j) {
            const auto &[otherOption, other] = outputs[j];
            if (!other.isEmpty() && (path == QLatin1String("-") ? other == path : platform::sameFile(path, other))) {
                cli::printError(Text::tr("the output %1 %2 is also the output %3 %4").arg(option, path, otherOption, other));
                return false;
            }
        }
        if (path == QLatin1String("-"))
            continue;
        const auto clash = [&](const QString &input, const QString &what) {
            if (input.isEmpty() || !platform::sameFile(path, input))
                return false;
            cli::printError(what.arg(option, path, input));
            return true;
        };
        if (clash(o.cases, Text::tr("the output %1 %2 is the case table %3"))
            || clash(o.roster, Text::tr("the output %1 %2 is the class list %3"))
            || clash(o.reference, Text::tr("the output %1 %2 is the reference program %3")))
            return false;
        // The output's identity once, each program's once: a class of
        // thousands of files is thousands of lookups each way.
        const std::optional<platform::FileIdentity> output = platform::fileIdentity(path);
        if (output && !output->special) {
            for (const QString &program : run.programPaths) {
                const std::optional<platform::FileIdentity> file = platform::fileIdentity(program);
                if (file && !file->special && *file == *output) {
                    cli::printError(Text::tr("the output %1 %2 is the program file %3").arg(option, path, program));
                    return false;
                }
            }
        }
    }
    return true;
}

// Opens every report asked for; false once a file that cannot be made is
// reported.
bool openReports(const Options &o, GradingRun &run, Reports &out)
{
    const bool turkish = QLocale::system().language() == QLocale::Turkish || turkishPages(o);
    try {
        // A report on standard output takes the place of the table there.
        bool tableOut = true;
        for (const QString &path : {o.csv, o.json, o.junit, o.html, o.gradescope})
            tableOut = tableOut && (path.isEmpty() || (path != QLatin1String("-") && !platform::isStandardOutput(path)));
        if (o.vpl) {
            // VPL reads standard output: nothing else goes there.
            out.reports.push_back(std::make_unique<VplReport>());
        } else if (tableOut) {
            out.reports.push_back(
                std::make_unique<TerminalReport>(o.ascii, turkish ? QLatin1Char(',') : QLatin1Char('.'), o.summary));
            out.terminal = static_cast<TerminalReport *>(out.reports.back().get());
        }
        auto open = [&](const QString &path) {
            out.files.push_back(std::make_shared<OutputFile>(path));
            return out.files.back();
        };
        // The verdict of a hidden case is told by the kind of its failure,
        // which the run's outcome gives.
        if (!o.html.isEmpty() || !o.feedback.isEmpty() || !o.gradescope.isEmpty() || o.vpl)
            run.keepOutcomes = true;
        if (!o.html.isEmpty()) {
            out.reports.push_back(std::make_unique<HtmlReport>(open(o.html)));
            out.page = static_cast<HtmlReport *>(out.reports.back().get());
        }
        if (!o.feedback.isEmpty())
            out.reports.push_back(std::make_unique<FeedbackReport>(o.feedback));
        if (!o.gradescope.isEmpty())
            out.reports.push_back(std::make_unique<GradescopeReport>(open(o.gradescope)));
        if (!o.csv.isEmpty())
            out.reports.push_back(std::make_unique<CsvReport>(open(o.csv)));
        if (!o.json.isEmpty()) {
            out.reports.push_back(std::make_unique<JsonReport>(open(o.json)));
            out.json = static_cast<JsonReport *>(out.reports.back().get());
            run.keepOutcomes = true;
        }
        if (!o.junit.isEmpty())
            out.reports.push_back(std::make_unique<JunitReport>(open(o.junit)));
    } catch (const WriteError &e) {
        cli::printError(Text::tr("cannot create %1: %2").arg(e.file(), cli::reason(e.error())));
        return false;
    }
    return true;
}

// Grades every program and writes it into every report as it comes;
// returns the exit status.
int gradeAndWrite(const Options &o, const GradingRun &run, Reports &out)
{
    bool allPassed = true;
    QList<Fingerprint> prints;
    try {
        for (auto &r : out.reports)
            r->begin(run);
        Progress progress(int(run.programPaths.size()));
        const int jobs = workers(o);
        std::vector<Report *> renderers;
        for (auto &r : out.reports)
            renderers.push_back(r.get());
        gradeAll(
            run, jobs, renderers,
            [&](ProgramResult &result) {
                progress.hide();
                allPassed = allPassed && result.allPassed(run);
                if (!result.shape.empty() || !result.program.digest.isEmpty())
                    prints.append({rowLabel(run, result), result.program.path, std::move(result.shape), result.program.digest});
                for (size_t i = 0; i < out.reports.size(); ++i)
                    out.reports[i]->write(run, result, result.rendered[i]);
                for (auto &f : out.files)
                    f->flush();
                cli::flushOutput();
            },
            [&](int done) { progress.show(done); }, [&] { progress.hide(); });
        progress.hide();
        // Copies are information for the teacher; they change no grade.
        const Copies copies = findCopies(prints);
        if (out.terminal && !o.summary)
            out.terminal->setClosingLines(copiesLines(prints, copies));
        if (out.json)
            out.json->setCopies(prints, copies);
        if (out.page)
            out.page->setCopies(prints, copies);
        for (auto &r : out.reports)
            r->end(run);
        cli::flushOutput();
        for (auto &f : out.files)
            f->close();
    } catch (const WriteError &e) {
        cli::printError(e.file() + QStringLiteral(": ") + machine::writeErrorMessage());
        return UsageStatus;
    }
    return cli::finish(allPassed ? 0 : 1);
}

} // namespace

bool drawsPictures(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        if (std::strncmp(argv[i], "--feedback", 10) == 0)
            return true;
    }
    return false;
}

bool turkishPages(const Options &o)
{
    return !o.html.isEmpty() || !o.feedback.isEmpty();
}

int gradeClass(const Options &o)
{
    GradingRun run;
    run.caseFile = o.cases;
    run.started = startTime();
    if (!readCasesAndPrograms(o, run) || !outputsApart(o, run) || !useReference(o, run))
        return UsageStatus;
    if (run.cases.isEmpty()) {
        cli::printError(Text::tr("%1 holds no case").arg(o.cases));
        return UsageStatus;
    }
    for (const Case &c : std::as_const(run.cases))
        run.total += c.points;
    // The platforms' formats describe one student's submission.
    if ((!o.gradescope.isEmpty() || o.vpl) && run.rows.size() != 1) {
        cli::printError(Text::tr("--gradescope and --vpl grade one submission, and %1 were given").arg(run.rows.size()));
        return UsageStatus;
    }
    Reports reports;
    if (!openReports(o, run, reports))
        return UsageStatus;
    return gradeAndWrite(o, run, reports);
}

} // namespace grader
