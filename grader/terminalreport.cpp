#include "terminalreport.h"

#include "output.h"
#include "text.h"
#include "textwidth.h"

#include "generated.h"

#include "cli/checktext.h"
#include "cli/output.h"
#include "platform/codepage.h"

#include <QDir>
#include <array>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/sendfile.h>
#include <system_error>
#include <unistd.h>

namespace grader {

namespace {

// Beyond this many cases the marks stand side by side in groups of ten, so
// that a table of 200 cases keeps to some 230 columns.
constexpr qsizetype GroupedFrom = 20;
constexpr qsizetype Group = 10;
// The narrowest the name column is cut to, so that a name stays readable.
constexpr int NarrowestName = 8;
constexpr int PercentWidth = 5;
// The findings shown under a program's first failure; the rest are counted.
constexpr qsizetype ShownFindings = 5;

// An inscription in quotation marks; the empty one named as such.
QString inscriptionText(const QByteArray &inscription)
{
    if (inscription.isEmpty())
        return Text::tr("the empty word");
    return QLatin1Char('"') + platform::fromCodePage(inscription) + QLatin1Char('"');
}

// The line of a failed case, translated once for each thread that makes
// such lines: a translation is looked up under a lock all threads share.
struct FailedCaseFormats {
    QString shrunk = Text::tr("%1, case %2 (%3, made smaller from %4 to %5): %6 \u2014 %7");
    QString plain = Text::tr("%1, case %2 (%3): %4 \u2014 %5");
};

const FailedCaseFormats &failedCaseFormats()
{
    thread_local const FailedCaseFormats formats;
    return formats;
}

} // namespace

QStringList findingLines(const QString &file, const QList<machine::Finding> &findings)
{
    QStringList lines;
    for (const machine::Finding &f : findings)
        lines << file + QLatin1Char(':') + QString::number(f.line) + QStringLiteral(": ") + cli::severityText(f)
                + QStringLiteral(": ") + cli::findingText(f);
    return lines;
}

namespace {

// A line of a near pair with its two names still to come: the indented,
// translated text filled in with a mark for each name, cut at the marks.
class PairLine {
public:
    static inline const QString First = QStringLiteral("\uFDD0");
    static inline const QString Second = QStringLiteral("\uFDD1");

    PairLine() = default;
    explicit PairLine(const QString &filled)
    {
        const qsizetype first = filled.indexOf(First);
        const qsizetype second = filled.indexOf(Second);
        // Each mark once: otherwise the text is filled in line by line.
        if (first < 0 || second < 0 || filled.indexOf(First, first + 1) >= 0 || filled.indexOf(Second, second + 1) >= 0)
            return;
        m_swapped = second < first;
        const qsizetype at = std::min(first, second);
        const qsizetype next = std::max(first, second);
        m_before = filled.left(at);
        m_between = filled.mid(at + 1, next - at - 1);
        m_after = filled.mid(next + 1);
        m_ok = true;
    }
    bool ok() const { return m_ok; }
    QString line(const QString &first, const QString &second) const
    {
        const QString &a = m_swapped ? second : first;
        const QString &b = m_swapped ? first : second;
        QString line;
        line.reserve(m_before.size() + a.size() + m_between.size() + b.size() + m_after.size());
        line += m_before;
        line += a;
        line += m_between;
        line += b;
        line += m_after;
        return line;
    }

private:
    QString m_before, m_between, m_after;
    bool m_swapped = false;
    bool m_ok = false;
};

} // namespace

QStringList copiesLines(const QList<Fingerprint> &programs, const Copies &copies)
{
    QStringList lines;
    auto names = [&](const QList<int> &group) {
        QStringList n;
        for (const int i : group)
            n << programs[i].label;
        return n.join(QStringLiteral(", "));
    };
    if (!copies.sameMachine.isEmpty()) {
        lines << QString() << Text::tr("The same machine (states renumbered, rules reordered, comments dropped):");
        for (const QList<int> &g : copies.sameMachine)
            lines << QStringLiteral("  ") + names(g);
    }
    if (!copies.near.isEmpty()) {
        lines << QString()
              << Text::tr("Nearly the same machine (at most %1 rules differ, counted after the renumbering):").arg(NearRules);
        // Translated and filled in once for each count of rules: a class of
        // thousands has tens of thousands of pairs. The names go in as they
        // are, so that a "%" in a name is never taken for a place of the text.
        const QString one = Text::tr("%1 and %2: 1 rule differs");
        const QString more = Text::tr("%1 and %2: %3 rules differ");
        std::array<PairLine, NearRules + 1> filled;
        for (int d = 1; d <= NearRules; ++d)
            filled[size_t(d)] = PairLine(QStringLiteral("  ")
                                         + (d == 1 ? one.arg(PairLine::First, PairLine::Second)
                                                   : more.arg(PairLine::First, PairLine::Second, QString::number(d))));
        for (const NearPair &p : copies.near) {
            const QString &a = programs[p.first].label;
            const QString &b = programs[p.second].label;
            const bool known = p.distance >= 1 && p.distance <= NearRules && filled[size_t(p.distance)].ok();
            lines << (known ? filled[size_t(p.distance)].line(a, b)
                            : QStringLiteral("  ")
                                  + (p.distance == 1 ? one.arg(a, b) : more.arg(a, b, QString::number(p.distance))));
        }
    }
    if (!copies.sameBytes.isEmpty()) {
        lines << QString() << Text::tr("Files with the same bytes:");
        for (const QList<int> &g : copies.sameBytes)
            lines << QStringLiteral("  ") + names(g);
    }
    return lines;
}

// 2.5 becomes "2.50" and then "2.5"; 10 becomes "10.00", "10." and then "10". Two decimals are
// always asked for, so the point stops the loop before it reaches the zeros of the whole number.
QString pointsText(double points, QChar decimal)
{
    QString text = QString::number(points, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text.replace(QLatin1Char('.'), decimal);
}

double roundedPercent(double points, double total)
{
    // To the nearest tenth (2 of 3 is 66.7); the small margin keeps a share
    // that is exactly a half tenth, such as 1 of 16 (6.25), from falling
    // below it through the binary fraction.
    return total > 0 ? std::floor(points * 1000.0 / total + 0.5 + 1e-9) / 10.0 : 100.0;
}

QString percentText(double points, double total, QChar decimal)
{
    return QString::number(roundedPercent(points, total), 'f', 1).replace(QLatin1Char('.'), decimal);
}

int TerminalReport::terminalWidth()
{
    if (::isatty(STDOUT_FILENO) != 1)
        return 0;
    struct winsize size = {};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    bool ok = false;
    const int columns = qEnvironmentVariableIntValue("COLUMNS", &ok);
    return ok && columns > 0 ? columns : 0;
}

TerminalReport::TerminalReport(bool ascii, QChar decimal, bool summary)
    : m_ascii(ascii)
    , m_decimal(decimal)
    , m_summary(summary)
    , m_terminal(::isatty(STDOUT_FILENO) == 1)
    , m_width(terminalWidth())
{
    m_failureLines.setFileTemplate(QDir::tempPath() + QStringLiteral("/varnok-grade-XXXXXX"));
}

// The table is read as text wherever it goes (a terminal, less -R, a file
// shown with cat), so a control character from a file name, a case name or
// a tape is always shown in caret notation, never sent.
QString TerminalReport::shown(const QString &line) const
{
    return cli::visible(line);
}

QStringList TerminalReport::caseLines(const QString &units, qsizetype unitLength, qsizetype count) const
{
    QStringList lines;
    const qsizetype perLine = m_unitsPerLine > 0 ? m_unitsPerLine : std::max<qsizetype>(1, count);
    for (qsizetype i = 0; i < count; i += perLine)
        lines << units.mid(i * unitLength, perLine * unitLength);
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

QStringList TerminalReport::caseLines(const QStringList &units) const
{
    QStringList lines;
    const qsizetype perLine = m_unitsPerLine > 0 ? m_unitsPerLine : std::max<qsizetype>(1, units.size());
    for (qsizetype i = 0; i < units.size(); i += perLine)
        lines << QStringList(units.mid(i, perLine)).join(QString());
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

void TerminalReport::layOut(const GradingRun &run, const QString &nameHeading)
{
    int natural = textColumns(nameHeading);
    for (const Submission &row : run.rows) {
        const QString label = row.student ? row.student->number + QLatin1Char(' ') + row.student->name : row.path;
        natural = std::max(natural, textColumns(cli::visible(label)));
    }
    m_caseWidth = int(QString::number(run.cases.size()).size());
    m_grouped = run.cases.size() > GroupedFrom;
    const QString total = pointsText(run.total, m_decimal);
    m_pointsWidth = std::max(int(Text::tr("Points").size()), int(total.size()) * 2 + 1);
    const int right = 2 + m_pointsWidth + 2 + PercentWidth;

    // The cases' columns: each case, or each group of ten, with the space
    // before it.
    const qsizetype cases = m_summary ? 0 : run.cases.size();
    m_unitWidth = m_grouped ? int(Group) + 1 : m_caseWidth + 1;
    const int units = int(m_grouped ? (cases + Group - 1) / Group : cases);
    const int marks = m_grouped ? int(cases + units) : units * m_unitWidth;
    m_nameWidth = natural;
    m_unitsPerLine = 0;
    m_firstLineMarks = marks;
    if (m_width > 0 && natural + marks + right > m_width) {
        const int available = m_width - right;
        if (units == 0) {
            m_nameWidth = std::max(1, available);
        } else if (available - marks >= NarrowestName) {
            // Every case still fits beside a name cut to the room left.
            m_nameWidth = available - marks;
        } else {
            // The name gets up to two fifths of what is left, and at least
            // room for one case beside it.
            m_nameWidth = std::min(natural, std::max(NarrowestName, available * 2 / 5));
            if (available - m_nameWidth < m_unitWidth)
                m_nameWidth = std::max(1, available - m_unitWidth);
            m_unitsPerLine = std::max(1, (available - m_nameWidth) / m_unitWidth);
            if (m_unitsPerLine >= units)
                m_unitsPerLine = 0;
            else
                m_firstLineMarks = m_unitsPerLine * m_unitWidth;
        }
    }

    m_rowLines = m_unitsPerLine > 0 ? (units + m_unitsPerLine - 1) / m_unitsPerLine : 1;
}

void TerminalReport::writeHeading(const GradingRun &run, const QString &nameHeading) const
{
    cli::writeLine(stdout, shown(Text::tr("Cases: %1 from %2").arg(run.cases.size()).arg(run.caseFile)
                          + (run.reference.isEmpty() ? QString() : Text::tr(", reference %1").arg(run.reference))));
    if (run.random)
        cli::writeLine(stdout, shown(Text::tr("Generated cases: %1").arg(generatedSummary(run.randomCases))));
    for (const QString &note : run.notes)
        cli::writeLine(stdout, shown(Text::tr("Note: %1").arg(note)));
    cli::writeLine(stdout, shown(QString()));

    const qsizetype cases = m_summary ? 0 : run.cases.size();
    QStringList numbers;
    if (m_grouped) {
        // Each group headed by the number of its first case.
        for (qsizetype i = 0; i < cases; i += Group) {
            const qsizetype width = std::min<qsizetype>(Group, cases - i);
            numbers << QLatin1Char(' ') + QString::number(i + 1).leftJustified(width);
        }
    } else {
        for (qsizetype i = 0; i < cases; ++i)
            numbers << QLatin1Char(' ') + QString::number(i + 1).rightJustified(m_caseWidth);
    }
    const QStringList lines = caseLines(numbers);
    QString header = padColumns(fitColumns(nameHeading, m_nameWidth), m_nameWidth) + padColumns(lines.first(), m_firstLineMarks)
        + QStringLiteral("  ") + Text::tr("Points").rightJustified(m_pointsWidth) + QStringLiteral("  ")
        + QStringLiteral("%").rightJustified(PercentWidth);
    cli::writeLine(stdout, shown(header));
    for (qsizetype i = 1; i < lines.size(); ++i)
        cli::writeLine(stdout, shown(QString(m_nameWidth, QLatin1Char(' ')) + lines[i]));
}

void TerminalReport::begin(const GradingRun &run)
{
    const QString nameHeading = run.roster ? Text::tr("Student") : Text::tr("Program");
    layOut(run, nameHeading);
    if (!m_failureLines.open())
        throw WriteError(m_failureLines.fileTemplate());
    // The file's name goes at once, its descriptor stays: a grading that is
    // killed or interrupted leaves nothing in the temporary folder.
    ::unlink(QFile::encodeName(m_failureLines.fileName()).constData());
    // Written by a thread of their own: they are read back only at the end.
    m_failureWriter = std::make_unique<WriteBehind>(
        [fd = m_failureLines.handle()](QByteArrayView bytes) { return platform::writeAll(fd, bytes); });
    // Gone already: the name must not be removed again at the end, where
    // another program may have made a file of it since.
    m_failureLines.setAutoRemove(false);
    writeHeading(run, nameHeading);
}

QString TerminalReport::rowText(const GradingRun &run, const ProgramResult &r) const
{
    const QString pass = m_ascii ? QStringLiteral("+") : QStringLiteral("\u2713");
    const QString fail = m_ascii ? QStringLiteral("-") : QStringLiteral("\u2717");
    const QString label = rowLabel(run, r);
    // The marks as one text, every unit but the last of the same length,
    // so that a row of 100,000 cases is not 10,000 small texts.
    QString marks;
    qsizetype units = 0;
    const qsizetype unitLength = m_grouped ? Group + 1 : m_caseWidth + 1;
    if (!m_summary) {
        marks.reserve(run.cases.size() * (m_grouped ? 1 : unitLength) + run.cases.size() / Group + 1);
        for (qsizetype i = 0; i < run.cases.size(); ++i) {
            const QString &mark = r.passedCase(i) ? pass : fail;
            if (m_grouped) {
                if (i % Group == 0) {
                    marks += QLatin1Char(' ');
                    ++units;
                }
            } else {
                marks += QString(unitLength - mark.size(), QLatin1Char(' '));
                ++units;
            }
            marks += mark;
        }
    }
    const QStringList lines = caseLines(marks, unitLength, units);
    // The name as the terminal shows it, cut to its column on a terminal.
    QString visibleName = cli::visible(label);
    if (m_width > 0)
        visibleName = fitColumns(visibleName, m_nameWidth);
    const QString &name = visibleName;
    QString text = name + QString(std::max(0, m_nameWidth - textColumns(visibleName)), QLatin1Char(' '))
        + padColumns(lines.first(), m_firstLineMarks) + QStringLiteral("  ")
        + (pointsText(r.points, m_decimal) + QLatin1Char('/') + pointsText(run.total, m_decimal)).rightJustified(m_pointsWidth)
        + QStringLiteral("  ") + percentText(r.points, run.total, m_decimal).rightJustified(PercentWidth) + QLatin1Char('\n');
    for (qsizetype i = 1; i < lines.size(); ++i)
        text += QString(m_nameWidth, QLatin1Char(' ')) + lines[i] + QLatin1Char('\n');

    return text;
}

QString TerminalReport::findingsText(const ProgramResult &r) const
{
    QString text;
    const QStringList found = findingLines(r.program.path, r.findings);
    for (const QString &line : found.mid(0, ShownFindings))
        text += shown(QStringLiteral("    ") + line) + QLatin1Char('\n');
    if (found.size() > ShownFindings)
        text += shown(QStringLiteral("    ")
                      + Text::tr("and %1 more: varnok-run --check %2")
                            .arg(found.size() - ShownFindings)
                            .arg(repeatCommand(Case(), r.program.path).section(QLatin1Char(' '), -1)))
            + QLatin1Char('\n');
    return text;
}

void TerminalReport::renderCase(const GradingRun &run, const ProgramResult &r, qsizetype i, const CaseResult &c,
                                QByteArray &out) const
{
    // A program that could not be read gets one line for all its cases.
    if (m_summary || !c.ran || c.verdict == Verdict::Pass)
        return;
    const QString label = rowLabel(run, r);
    if (c.shrunk) {
        // A random case as small as it would go.
        Case smaller = run.cases[i];
        smaller.inscription = c.shrunk->inscription;
        out += (shown(failedCaseFormats().shrunk
                          .arg(label)
                          .arg(i + 1)
                          .arg(run.cases[i].name, inscriptionText(run.cases[i].inscription),
                               inscriptionText(smaller.inscription), c.shrunk->reason,
                               repeatCommand(smaller, c, r.program.path)))
                + QLatin1Char('\n'))
                   .toUtf8();
    } else {
        out += (shown(failedCaseFormats().plain
                          .arg(label)
                          .arg(i + 1)
                          .arg(run.cases[i].name, c.reason, repeatCommand(run.cases[i], c, r.program.path)))
                + QLatin1Char('\n'))
                   .toUtf8();
    }
}

void TerminalReport::writeCases(const GradingRun &, const ProgramResult &r, const QByteArray &owner, QByteArrayView text)
{
    auto put = [this](const QByteArray &owner, QByteArrayView lines) {
        // Whether there are failure lines is all the end needs: counting
        // them would read every byte again on the writing thread.
        m_failures += lines.isEmpty() ? 0 : 1;
        if (!m_failureWriter->append(owner, lines))
            throw WriteError(m_failureLines.fileName());
    };
    // Under the program's first failure, what the check finds in it: the
    // cause of a stop is often there (a byte order mark, spaces that shift
    // the fields, a two-digit state).
    if (m_findingsOf != r.index) {
        m_findingsOf = r.index;
        const qsizetype first = text.indexOf('\n') + 1;
        put(owner, text.first(first));
        const QByteArray findings = findingsText(r).toUtf8();
        put(findings, findings);
        put(owner, text.sliced(first));
        return;
    }
    put(owner, text);
}

QString TerminalReport::failureText(const GradingRun &run, const ProgramResult &r) const
{
    const QString label = rowLabel(run, r);
    // The failure lines, each made visible; those of the cases came before.
    if (!r.program.problem.isEmpty())
        return shown(Text::tr("%1: every case fails: %2").arg(label, r.program.problem)) + QLatin1Char('\n');
    QString text;
    if (r.counterexample) {
        const Counterexample &x = *r.counterexample;
        text += shown(Text::tr("%1: the shortest failing word is %2 (case %3 at position %4): %5 \u2014 %6")
                          .arg(label, inscriptionText(x.inscription), x.name)
                          .arg(x.position)
                          .arg(x.reason, repeatCommand(x, r.program.path)))
            + QLatin1Char('\n');
    }
    return text;
}

QByteArray TerminalReport::render(const GradingRun &run, const ProgramResult &r) const
{
    QString text = rowText(run, r);
    if (!m_summary)
        text += failureText(run, r);
    return text.toUtf8();
}

void TerminalReport::write(const GradingRun &run, const ProgramResult &r, const QByteArray &text)
{
    ++m_programs;
    if (r.allPassed(run))
        ++m_allPassed;
    if (run.roster && run.rows[r.index].extra && !m_extrasHeaded) {
        m_extrasHeaded = true;
        cli::writeLine(stdout, shown(Text::tr("Files that match nobody on the class list:")));
    }
    qsizetype rowEnd = -1;
    for (int i = 0; i < m_rowLines; ++i)
        rowEnd = text.indexOf('\n', rowEnd + 1);
    // The row is already visible.
    std::fwrite(text.constData(), 1, size_t(rowEnd + 1), stdout);
    cli::flushOutput();
    const QByteArray failures = text.mid(rowEnd + 1);
    if (!failures.isEmpty()) {
        ++m_failures;
        if (!m_failureWriter->append(failures))
            throw WriteError(m_failureLines.fileName());
    }
}

TerminalReport::~TerminalReport()
{
    if (m_releasing.joinable())
        m_releasing.join();
}

void TerminalReport::end(const GradingRun &)
{
    if (m_failureWriter && !m_failureWriter->finish())
        throw WriteError(m_failureLines.fileName());
    if (m_failures > 0) {
        cli::writeLine(stdout, shown(QString()));
        cli::writeLine(stdout, shown(Text::tr("Failed cases, the first reason of each:")));
        if (!m_failureLines.flush())
            throw WriteError(m_failureLines.fileName());
        // The lines were made visible when they were written. Into a file,
        // a pipe or a device they go by the system's own copy, without
        // passing through this program; what it cannot send that way (a
        // terminal, a file opened to append) and whatever it stops at goes
        // through standard output's buffer, whose checks report a failure.
        cli::flushOutput();
        const int from = m_failureLines.handle();
        const qint64 size = m_failureLines.size();
        off_t sent = 0;
        while (sent < size) {
            const ssize_t n = ::sendfile(STDOUT_FILENO, from, &sent, size_t(size - sent));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
        }
        if (!m_failureLines.seek(sent))
            throw WriteError(m_failureLines.fileName());
        QByteArray buffer(1024 * 1024, Qt::Uninitialized);
        for (;;) {
            const qint64 n = m_failureLines.read(buffer.data(), buffer.size());
            if (n < 0)
                throw WriteError(m_failureLines.fileName());
            if (n == 0)
                break;
            std::fwrite(buffer.constData(), 1, size_t(n), stdout);
            cli::flushOutput();
        }
        releaseFailureLines();
    }
    for (const QString &line : std::as_const(m_closing))
        cli::writeLine(stdout, shown(line));
    cli::writeLine(stdout, shown(QString()));
    cli::writeLine(stdout, shown(Text::tr("%1 of %2 programs passed every case.").arg(m_allPassed).arg(m_programs)));
}

void TerminalReport::releaseFailureLines()
{
    // Freeing the file's pages, a hundred megabytes for a large class, is
    // left to a thread of its own, beside the rest of the end (the other
    // reports' syncs): it cuts the file, nameless since the start, to
    // nothing through a second descriptor of it, so that the file's own
    // close at the end has nothing left to free.
    const int copy = ::fcntl(m_failureLines.handle(), F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return;
    try {
        m_releasing = std::thread([copy] {
            [[maybe_unused]] const int cut = ::ftruncate(copy, 0);
            ::close(copy);
        });
    } catch (const std::system_error &) {
        ::close(copy);
    }
}

} // namespace grader
