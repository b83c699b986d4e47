// varnok-grade: runs every student's program on every case of a teacher's
// case table, as varnok-run runs it, in parallel, and reports the verdicts
// as a table on the terminal and, on request, as CSV, JSON and JUnit XML.
// `varnok-grade --help` explains the options, the table and the exit status:
// 0 when every case of every program passed, 1 when some failed, 2 for a
// usage or case-table error or output that could not be written.

#include "casetable.h"
#include "csvreport.h"
#include "files.h"
#include "generated.h"
#include "jsonreport.h"
#include "junitreport.h"
#include "options.h"
#include "output.h"
#include "pool.h"
#include "feedback.h"
#include "gradescope.h"
#include "htmlreport.h"
#include "progress.h"
#include "reference.h"
#include "roster.h"
#include "terminalreport.h"
#include "text.h"

#include "cli/files.h"
#include "cli/output.h"
#include "cli/translation.h"
#include "diagram/translation.h"

#include "machine/machine.h"
#include "machine/programfile.h"
#include "machine/runcontrol.h"
#include "platform/codepage.h"
#include "platform/errors.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QFileInfo>
#include <QLocale>
#include <csignal>
#include <cstring>
#include <limits>
#include <sched.h>
#include <memory>
#include <thread>

namespace {

using namespace grade;

constexpr int UsageStatus = 2;

// The programs the arguments name: files as given, folders as their *.vnk
// entries. A folder named like a program file (a shell's submissions/*.vnk
// may name one) is a program that cannot be read, not a folder to look in.
QStringList programPaths(const QStringList &arguments)
{
    QStringList paths;
    for (const QString &a : arguments) {
        if (QFileInfo(a).isDir() && !a.endsWith(QLatin1String(".vnk"), Qt::CaseInsensitive))
            paths << programsInFolder(a);
        else
            paths << a;
    }
    return paths;
}

// The cores this process may run on (taskset, a container's share), which
// may be fewer than the machine has.
int availableCores()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

// Whether the arguments ask for feedback, whose pictures need the font
// system, before the application object is made.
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

// The time grading began, or the one SOURCE_DATE_EPOCH gives, so that a
// report can be made again byte for byte.
QDateTime startTime()
{
    bool ok = false;
    const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
    return ok && epoch >= 0 ? QDateTime::fromSecsSinceEpoch(epoch, Qt::UTC) : QDateTime::currentDateTimeUtc();
}

int gradeClass(const Options &o)
{
    GradingRun run;
    run.caseFile = o.cases;
    run.started = startTime();
    try {
        const QByteArray bytes = readCaseTable(o.cases);
        const CaseTable table = parseCaseTable(bytes, o.cases);
        if (!table.errors.isEmpty()) {
            for (const QString &e : table.errors)
                cli::writeLine(stderr, e);
            cli::writeLine(stderr, T::tr("%1: read as %2").arg(o.cases, table.encoding == Encoding::Utf8
                                                                   ? encodingName(table.encoding)
                                                                   : T::tr("windows-1254, since it is not valid UTF-8")));
            return UsageStatus;
        }
        run.cases = table.cases;
        std::optional<Roster> roster;
        if (!o.roster.isEmpty()) {
            // Read as the case table is: a text file of bounded size.
            roster = parseRoster(readCaseTable(o.roster), o.roster);
            if (!roster->errors.isEmpty()) {
                for (const QString &e : std::as_const(roster->errors))
                    cli::writeLine(stderr, e);
                return UsageStatus;
            }
            if (roster->students.isEmpty()) {
                cli::printError(T::tr("%1 holds no student").arg(o.roster));
                return UsageStatus;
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
        return UsageStatus;
    }
    if (run.programPaths.isEmpty()) {
        cli::printError(T::tr("no program files: the folders given hold no *.vnk file"));
        return UsageStatus;
    }

    if (!o.reference.isEmpty()) {
        run.reference = o.reference;
        const Program reference = loadProgram(o.reference);
        if (!reference.problem.isEmpty()) {
            cli::printError(T::tr("the reference program cannot be used: %1").arg(reference.problem));
            return UsageStatus;
        }
        if (o.random.count > 0 || o.random.allWords) {
            run.random = true;
            run.randomCases = o.random;
            RandomCases &r = run.randomCases;
            if (r.allWords) {
                const QString alphabet = r.alphabet.isEmpty() ? tableAlphabet(run.cases) : r.alphabet;
                const quint64 words = wordCount(int(platform::toCodePage(alphabet).size()), r.minLength, r.maxLength);
                if (words > MaxGeneratedCases) {
                    const QLocale english(QLocale::English);
                    cli::printError(T::tr("--all-words would make %1 cases (every word of %2 to %3 symbols over %4), "
                                          "more than the %5 allowed")
                                        .arg(words == std::numeric_limits<quint64>::max() ? T::tr("more than 2^64")
                                                                                           : english.toString(qulonglong(words)))
                                        .arg(r.minLength)
                                        .arg(r.maxLength)
                                        .arg(alphabet, english.toString(qulonglong(MaxGeneratedCases))));
                    return UsageStatus;
                }
            }
            run.cases << generatedCases(r, run.cases);
            run.referenceLines = reference.lines;
        }
        applyReference(run, *reference.lines, o.jobs > 0 ? o.jobs : availableCores());
    }
    if (run.cases.isEmpty()) {
        cli::printError(T::tr("%1 holds no case").arg(o.cases));
        return UsageStatus;
    }
    for (const Case &c : std::as_const(run.cases))
        run.total += c.points;

    // The platforms' formats describe one student's submission.
    if ((!o.gradescope.isEmpty() || o.vpl) && run.rows.size() != 1) {
        cli::printError(T::tr("--gradescope and --vpl grade one submission, and %1 were given").arg(run.rows.size()));
        return UsageStatus;
    }

    const bool turkish = QLocale::system().language() == QLocale::Turkish || turkishPages(o);
    TerminalReport *terminal = nullptr;
    JsonReport *json = nullptr;
    HtmlReport *page = nullptr;
    std::vector<std::unique_ptr<Report>> reports;
    std::vector<std::shared_ptr<OutputFile>> files;
    try {
        if (o.vpl) {
            // VPL reads standard output: nothing else goes there.
            reports.push_back(std::make_unique<VplReport>());
        } else {
            reports.push_back(std::make_unique<TerminalReport>(o.ascii, turkish ? QLatin1Char(',') : QLatin1Char('.'), o.summary));
            terminal = static_cast<TerminalReport *>(reports.back().get());
        }
        auto open = [&](const QString &path) {
            files.push_back(std::make_shared<OutputFile>(path));
            return files.back();
        };
        // The verdict of a hidden case is told by the kind of its failure.
        if (!o.html.isEmpty() || !o.feedback.isEmpty() || !o.gradescope.isEmpty() || o.vpl)
            run.keepOutcomes = true;
        if (!o.html.isEmpty()) {
            reports.push_back(std::make_unique<HtmlReport>(open(o.html)));
            page = static_cast<HtmlReport *>(reports.back().get());
        }
        if (!o.feedback.isEmpty())
            reports.push_back(std::make_unique<FeedbackReport>(o.feedback));
        if (!o.gradescope.isEmpty())
            reports.push_back(std::make_unique<GradescopeReport>(open(o.gradescope)));
        if (!o.csv.isEmpty())
            reports.push_back(std::make_unique<CsvReport>(open(o.csv)));
        if (!o.json.isEmpty()) {
            reports.push_back(std::make_unique<JsonReport>(open(o.json)));
            json = static_cast<JsonReport *>(reports.back().get());
            run.keepOutcomes = true;
        }
        if (!o.junit.isEmpty())
            reports.push_back(std::make_unique<JunitReport>(open(o.junit)));
    } catch (const WriteError &e) {
        cli::printError(T::tr("cannot create %1: %2").arg(e.file(), cli::reason(e.error())));
        return UsageStatus;
    }

    bool allPassed = true;
    QList<Fingerprint> prints;
    try {
        for (auto &r : reports)
            r->begin(run);
        Progress progress(int(run.programPaths.size()));
        const int jobs = o.jobs > 0 ? o.jobs : availableCores();
        std::vector<const Report *> renderers;
        for (auto &r : reports)
            renderers.push_back(r.get());
        gradeAll(
            run, jobs, renderers,
            [&](const ProgramResult &result) {
                progress.hide();
                allPassed = allPassed && result.allPassed(run);
                if (!result.shape.empty() || !result.program.digest.isEmpty())
                    prints.append({rowLabel(run, result), result.program.path, result.shape, result.program.digest});
                for (size_t i = 0; i < reports.size(); ++i)
                    reports[i]->write(run, result, result.rendered[i]);
                cli::flushOutput();
            },
            [&](int done) { progress.show(done); });
        progress.hide();
        // Copies are information for the teacher; they change no grade.
        const Copies copies = findCopies(prints);
        if (terminal && !o.summary)
            terminal->setClosingLines(copiesLines(prints, copies));
        if (json)
            json->setCopies(prints, copies);
        if (page)
            page->setCopies(prints, copies);
        for (auto &r : reports)
            r->end(run);
        cli::flushOutput();
        for (auto &f : files)
            f->close();
    } catch (const WriteError &e) {
        cli::printError(e.file() + QStringLiteral(": ") + machine::writeErrorMessage());
        return UsageStatus;
    }
    return cli::finish(allPassed ? 0 : 1);
}

} // namespace

int main(int argc, char **argv)
{
    // A reader that has gone (a pipe into head) is a write error, not a
    // signal that ends the grading halfway.
    std::signal(SIGPIPE, SIG_IGN);
    // The feedback draws a run's history, which measures text with the
    // font system of a GUI application; it opens no window and needs no
    // display, and Qt's own warnings are none of the user's business.
    std::unique_ptr<QCoreApplication> app;
    if (drawsPictures(argc, argv)) {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("varnok-grade"));
    cli::loadTranslation(QStringLiteral("varnok-grade"));
    diagram::loadTranslation();
    const Options o = parseArguments(QCoreApplication::arguments());
    // The pages are Turkish, whatever the locale: so are the reasons in
    // them, and the rest of the run with them.
    if (o.action == Options::Grade && turkishPages(o)) {
        const QLocale tr(QLocale::Turkish, QLocale::Turkey);
        cli::loadTranslation(QStringLiteral("varnok-grade"), tr);
        diagram::loadTranslation(tr);
    }
    switch (o.action) {
    case Options::Help:
        return printHelp();
    case Options::Version:
        return printVersion();
    case Options::UsageError:
        return printUsageError(o.problem);
    case Options::Grade:
        break;
    }
    return gradeClass(o);
}
