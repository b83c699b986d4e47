#include "terminalreport.h"

#include "output.h"
#include "text.h"

#include "generated.h"

#include "cli/output.h"
#include "platform/codepage.h"

#include <QDir>
#include <cmath>
#include <unistd.h>

namespace grade {

namespace {

// Beyond this many cases the marks stand side by side in groups of ten, so
// that a table of 200 cases keeps to some 230 columns.
constexpr qsizetype GroupedFrom = 20;
constexpr qsizetype Group = 10;

// An inscription in quotation marks; the empty one named as such.
QString inscriptionText(const QByteArray &inscription)
{
    if (inscription.isEmpty())
        return T::tr("the empty word");
    return QLatin1Char('"') + platform::fromCodePage(inscription) + QLatin1Char('"');
}

} // namespace

QString pointsText(double points, QChar decimal)
{
    QString text = QString::number(points, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text.replace(QLatin1Char('.'), decimal);
}

QString percentText(double points, double total, QChar decimal)
{
    // Rounded down to a tenth, so that only every point gives 100.
    const double percent = total > 0 ? std::floor(points * 1000.0 / total + 1e-9) / 10.0 : 100.0;
    return QString::number(percent, 'f', 1).replace(QLatin1Char('.'), decimal);
}

TerminalReport::TerminalReport(bool ascii, QChar decimal)
    : m_ascii(ascii)
    , m_decimal(decimal)
    , m_terminal(::isatty(STDOUT_FILENO) == 1)
{
    m_failureLines.setFileTemplate(QDir::tempPath() + QStringLiteral("/varnok-grade-XXXXXX"));
}

int TerminalReport::nameWidth(const QStringList &names)
{
    int width = int(T::tr("Program").size());
    for (const QString &n : names)
        width = std::max(width, int(cli::visible(n).size()));
    return width;
}

void TerminalReport::begin(const GradingRun &run)
{
    m_nameWidth = nameWidth(run.programPaths);
    m_caseWidth = int(QString::number(run.cases.size()).size());
    m_grouped = run.cases.size() > GroupedFrom;
    const QString total = pointsText(run.total, m_decimal);
    m_pointsWidth = std::max(int(T::tr("Points").size()), int(total.size()) * 2 + 1);
    if (!m_failureLines.open())
        throw WriteError(m_failureLines.fileTemplate());

    cli::writeLine(stdout, T::tr("Cases: %1 from %2").arg(run.cases.size()).arg(run.caseFile)
                          + (run.reference.isEmpty() ? QString() : T::tr(", reference %1").arg(run.reference)));
    if (run.random)
        cli::writeLine(stdout, T::tr("Generated cases: %1").arg(generatedSummary(run.randomCases)));
    for (const QString &note : run.notes)
        cli::writeLine(stdout, T::tr("Note: %1").arg(note));
    cli::writeLine(stdout, QString());

    QString header = T::tr("Program").leftJustified(m_nameWidth);
    if (m_grouped) {
        // A column a case, ten to a group, each group headed by the number
        // of its first case.
        for (qsizetype i = 0; i < run.cases.size(); i += Group) {
            const qsizetype width = std::min<qsizetype>(Group, run.cases.size() - i);
            header += QLatin1Char(' ') + QString::number(i + 1).leftJustified(width);
        }
    } else {
        for (qsizetype i = 0; i < run.cases.size(); ++i)
            header += QLatin1Char(' ') + QString::number(i + 1).rightJustified(m_caseWidth);
    }
    header += QStringLiteral("  ") + T::tr("Points").rightJustified(m_pointsWidth) + QStringLiteral("  ")
        + QStringLiteral("%").rightJustified(5);
    cli::writeLine(stdout, header);
}

QString TerminalReport::shown(const QString &line) const
{
    return m_terminal ? cli::visible(line) : line;
}

QByteArray TerminalReport::render(const GradingRun &run, const ProgramResult &r) const
{
    const QString pass = m_ascii ? QStringLiteral("+") : QStringLiteral("\u2713");
    const QString fail = m_ascii ? QStringLiteral("-") : QStringLiteral("\u2717");
    // Padded by the width the terminal shows.
    QString row = r.program.path + QString(std::max<qsizetype>(0, m_nameWidth - cli::visible(r.program.path).size()), QLatin1Char(' '));
    for (qsizetype i = 0; i < run.cases.size(); ++i) {
        const bool passed = i < r.cases.size() && r.cases[i].verdict == Verdict::Pass;
        if (m_grouped)
            row += (i % Group == 0 ? QStringLiteral(" ") : QString()) + (passed ? pass : fail);
        else
            row += QLatin1Char(' ') + (passed ? pass : fail).rightJustified(m_caseWidth);
    }
    row += QStringLiteral("  ")
        + (pointsText(r.points, m_decimal) + QLatin1Char('/') + pointsText(run.total, m_decimal)).rightJustified(m_pointsWidth)
        + QStringLiteral("  ") + percentText(r.points, run.total, m_decimal).rightJustified(5);

    // The row, then the failure lines, each made visible on a terminal (the
    // row is made visible when it is written).
    QString text = row.replace(QLatin1Char('\n'), QLatin1Char(' ')) + QLatin1Char('\n');
    if (!r.program.problem.isEmpty()) {
        text += shown(T::tr("%1: every case fails: %2").arg(r.program.path, r.program.problem)) + QLatin1Char('\n');
    } else {
        for (qsizetype i = 0; i < r.cases.size(); ++i) {
            const CaseResult &c = r.cases[i];
            if (c.verdict == Verdict::Pass)
                continue;
            if (c.shrunk) {
                // A random case as small as it would go.
                Case smaller = run.cases[i];
                smaller.inscription = c.shrunk->inscription;
                text += shown(T::tr("%1, case %2 (%3, made smaller from %4 to %5): %6 \u2014 %7")
                                  .arg(r.program.path)
                                  .arg(i + 1)
                                  .arg(run.cases[i].name, inscriptionText(run.cases[i].inscription),
                                       inscriptionText(smaller.inscription), c.shrunk->reason,
                                       repeatCommand(smaller, c, r.program.path)))
                    + QLatin1Char('\n');
                continue;
            }
            text += shown(T::tr("%1, case %2 (%3): %4 \u2014 %5")
                              .arg(r.program.path)
                              .arg(i + 1)
                              .arg(run.cases[i].name, c.reason, repeatCommand(run.cases[i], c, r.program.path)))
                + QLatin1Char('\n');
        }
        if (r.counterexample) {
            const Counterexample &x = *r.counterexample;
            text += shown(T::tr("%1: the shortest failing word is %2 (case %3 at position %4): %5 \u2014 %6")
                              .arg(r.program.path, inscriptionText(x.inscription), x.name)
                              .arg(x.position)
                              .arg(x.reason, repeatCommand(x, r.program.path)))
                + QLatin1Char('\n');
        }
    }
    return text.toUtf8();
}

void TerminalReport::write(const GradingRun &run, const ProgramResult &r, const QByteArray &text)
{
    ++m_programs;
    if (r.allPassed(run))
        ++m_allPassed;
    const qsizetype rowEnd = text.indexOf('\n');
    cli::writeLine(stdout, QString::fromUtf8(text.left(rowEnd)));
    const QByteArray failures = text.mid(rowEnd + 1);
    if (!failures.isEmpty()) {
        m_failures += int(failures.count('\n'));
        if (m_failureLines.write(failures) != failures.size())
            throw WriteError(m_failureLines.fileName());
    }
}

void TerminalReport::end(const GradingRun &)
{
    if (m_failures > 0) {
        cli::writeLine(stdout, QString());
        cli::writeLine(stdout, T::tr("Failed cases, the first reason of each:"));
        if (!m_failureLines.flush() || !m_failureLines.seek(0))
            throw WriteError(m_failureLines.fileName());
        // The lines were made visible, on a terminal, when they were written.
        char buffer[65536];
        for (;;) {
            const qint64 n = m_failureLines.read(buffer, sizeof buffer);
            if (n < 0)
                throw WriteError(m_failureLines.fileName());
            if (n == 0)
                break;
            std::fwrite(buffer, 1, size_t(n), stdout);
            cli::flushOutput();
        }
    }
    cli::writeLine(stdout, QString());
    cli::writeLine(stdout, T::tr("%1 of %2 programs passed every case.").arg(m_allPassed).arg(m_programs));
}

} // namespace grade
