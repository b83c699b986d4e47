/*
 * Turns one graded submission into Gradescope's JSON or VPL's comment text. Both renderers walk
 * the run's cases rather than the program's results, so a program without results still counts as
 * failing each case. They share the texts of caseOutput and summary, and VPL splits these at line
 * breaks, which makes the order of their lines part of the contract. Rendering only returns bytes;
 * write then sends them to the file or to standard output.
 */
#include "gradescope.h"

#include "feedback.h"
#include "terminalreport.h"
#include "text.h"

#include "cli/checktext.h"
#include "cli/output.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace grader {

namespace {

// What a failed case says: the reason and the command, or for a hidden case
// only the kind of failure.
QString caseOutput(const GradingRun &run, const ProgramResult &r, qsizetype i)
{
    const Case &k = run.cases[i];
    // A program that could not be graded may have fewer results than there are cases; its problem
    // then stands in for the reason.
    if (i >= r.cases.size())
        return r.program.problem;
    const CaseResult &c = r.cases[i];
    if (c.verdict == Verdict::Pass)
        return QString();
    // Tested before the shrunk word and the command, since either would give away the hidden
    // inscription.
    if (k.hidden)
        return Text::tr("A hidden case failed: %1.").arg(hiddenFailure(k, c));
    if (c.shrunk) {
        // The smaller word that fails in the same way.
        Case smaller = k;
        // Position and step limit stay those of the original case.
        smaller.inscription = c.shrunk->inscription;
        return c.shrunk->reason + QLatin1Char('\n') + repeatCommand(smaller, c, r.program.path);
    }
    return c.reason + QLatin1Char('\n') + repeatCommand(k, c, r.program.path);
}

// The points must stay on the first line: VplReport makes that line its title and the rest plain
// comment lines.
QString summary(const GradingRun &run, const ProgramResult &r)
{
    const QChar point = QLatin1Char('.');
    QStringList lines{Text::tr("Points: %1 of %2 (%3%)")
                          .arg(pointsText(r.points, point), pointsText(run.total, point), percentText(r.points, run.total, point))};
    if (!r.program.problem.isEmpty())
        lines << Text::tr("Every case fails: %1").arg(r.program.problem);
    for (const QString &line : findingLines(r.program.path, r.findings))
        lines << line;
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QByteArray GradescopeReport::render(const GradingRun &run, const ProgramResult &r) const
{
    QJsonArray tests;
    for (qsizetype i = 0; i < run.cases.size(); ++i) {
        const Case &k = run.cases[i];
        // The bound is tested first, so a missing result reads as a failure and not past the
        // list's end.
        const bool passed = i < r.cases.size() && r.cases[i].verdict == Verdict::Pass;
        tests.append(QJsonObject{
            {QStringLiteral("name"), k.name},
            {QStringLiteral("number"), QString::number(i + 1)},
            {QStringLiteral("score"), passed ? k.points : 0.0},
            {QStringLiteral("max_score"), k.points},
            {QStringLiteral("status"), passed ? QStringLiteral("passed") : QStringLiteral("failed")},
            {QStringLiteral("output"), caseOutput(run, r, i)},
            {QStringLiteral("visibility"), k.hidden ? QStringLiteral("after_published") : QStringLiteral("visible")},
        });
    }
    const QJsonObject results{
        {QStringLiteral("score"), r.points},
        {QStringLiteral("output"), summary(run, r)},
        {QStringLiteral("visibility"), QStringLiteral("visible")},
        {QStringLiteral("stdout_visibility"), QStringLiteral("hidden")},
        {QStringLiteral("tests"), tests},
    };
    return QJsonDocument(results).toJson(QJsonDocument::Indented);
}

void GradescopeReport::write(const GradingRun &, const ProgramResult &, const QByteArray &text)
{
    m_file->write(text);
}

QByteArray VplReport::render(const GradingRun &run, const ProgramResult &r) const
{
    // A comment line may not begin with what would make it a title or
    // preformatted, nor hold the block's end.
    auto plain = [](QString line) {
        line = cli::visible(line);
        // A zero-width space splits the marker, so a case name or message holding it cannot close
        // the comment block early.
        line.replace(QStringLiteral("--|>"), QStringLiteral("--|\u200b>"));
        if (line.startsWith(QLatin1Char('-')) || line.startsWith(QLatin1Char('>')))
            line.prepend(QLatin1Char(' '));
        return line;
    };
    QStringList lines{QStringLiteral("<|--")};
    // The title's dash is added outside `plain`, which would otherwise push it in by a space.
    lines << QStringLiteral("-") + plain(summary(run, r).section(QLatin1Char('\n'), 0, 0));
    const QStringList more = summary(run, r).split(QLatin1Char('\n')).mid(1);
    for (const QString &line : more)
        lines << plain(line);
    for (qsizetype i = 0; i < run.cases.size(); ++i) {
        const Case &k = run.cases[i];
        const bool passed = i < r.cases.size() && r.cases[i].verdict == Verdict::Pass;
        // With a problem, the summary already says that every case fails; listing the cases would
        // repeat it for each one.
        if (passed || !r.program.problem.isEmpty())
            continue;
        lines << QStringLiteral("-") + plain(Text::tr("Case %1 (%2) failed").arg(i + 1).arg(k.name));
        const QStringList output = caseOutput(run, r, i).split(QLatin1Char('\n'));
        lines << plain(output.first());
        // A hidden case has one line and so no command to show.
        if (output.size() > 1)
            lines << QStringLiteral(">") + cli::visible(output[1]);
    }
    lines << QStringLiteral("--|>");
    // The grade in the activity's own scale.
    bool ok = false;
    const double max = qEnvironmentVariable("VPL_GRADEMAX").toDouble(&ok);
    // With 6 of 8 points and VPL_GRADEMAX 10 the grade is 7.5. An unset or non-numeric variable,
    // or a total of 0, leaves the plain points and avoids dividing by zero.
    const double grade = ok && max > 0 && run.total > 0 ? r.points / run.total * max : r.points;
    lines << QStringLiteral("Grade :=>> ") + pointsText(grade, QLatin1Char('.'));
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

void VplReport::write(const GradingRun &, const ProgramResult &, const QByteArray &text)
{
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    cli::flushOutput();
}

} // namespace grader
