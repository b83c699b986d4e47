/*
 * Counts how often a program's rules are taken and words the captions for those counts. countRules
 * runs the program with an observer attached and adds the observer's per-line totals to the
 * caller's RuleUse only after the run returns. One RuleUse can therefore collect several runs,
 * while a CasesTally gathers their steps and endings for casesCaption.
 */
#include "ruleuse.h"

#include "machine/messages.h"
#include "machine/observer.h"

#include <QCoreApplication>
#include <vector>

namespace diagram {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("diagram", text);
}

// Counts the transitions by the line of their rule, in an array as long as
// the program, so that a run of millions of steps costs one addition a step.
class Counter : public machine::TransitionObserver {
public:
    explicit Counter(int lines)
        : m_counts(size_t(std::max(lines, 0)))
    {
    }

    void transitionTaken(const machine::Transition &t) override
    {
        // Lines count from 0 here; one outside the array, which is empty for a negative line
        // count, is ignored.
        if (t.line >= 0 && size_t(t.line) < m_counts.size())
            ++m_counts[size_t(t.line)];
    }

    void addTo(RuleUse &use) const
    {
        for (size_t i = 0; i < m_counts.size(); ++i) {
            // Keys count from 1: three uses of line index 0 add 3 to use[1]. A line never taken
            // adds no entry.
            if (m_counts[i] > 0)
                use[int(i) + 1] += m_counts[i];
        }
    }

private:
    std::vector<quint64> m_counts;
};

} // namespace

machine::RunResult countRules(const machine::LineSource &program, const machine::RunSettings &settings, RuleUse &use)
{
    Counter counter(program.lineCount());
    // The caller's settings are const, and the pointer to the local counter must not outlive this
    // call, so a copy carries it.
    machine::RunSettings watched = settings;
    watched.observer = &counter;
    const machine::RunResult result = machine::runHeadless(program, watched);
    counter.addTo(use);
    return result;
}

QStringList runCaption(const machine::RunResult &r)
{
    QStringList lines;
    for (const QString &reason : r.stops)
        lines << machine::stopReport(reason).constFirst() + QLatin1Char(' ') + reason;
    if (!r.error.isEmpty())
        lines << r.error;
    if (r.loop)
        lines << tr("A loop from step %1 on, every %2 steps the same state, head and tape")
                     .arg(groupedNumber(r.loop->start), groupedNumber(r.loop->length));
    lines << r.statusLine() + QStringLiteral("   Adım: ") + QString::number(r.steps);
    lines << tr("Each label line: how often the run took its rules; light grey: rules it never took");
    return lines;
}

void CasesTally::add(const machine::RunResult &r)
{
    ++cases;
    steps += r.steps;
    // An error takes precedence over the stop text. Runs ending A, B, A give (A, 2), (B, 1).
    const QString end = !r.error.isEmpty() ? r.error : r.stop;
    for (auto &[stop, n] : stops) {
        if (stop == end) {
            ++n;
            return;
        }
    }
    stops.append({end, 1});
}

QStringList casesCaption(const CasesTally &t, const QString &table)
{
    QStringList lines;
    lines << (t.cases == 1 ? tr("The 1 case of %1: %2 steps").arg(table, groupedNumber(t.steps))
                           : tr("The %1 cases of %2 together: %3 steps")
                                 .arg(groupedNumber(quint64(t.cases)), table, groupedNumber(t.steps)));
    QStringList ends;
    for (const auto &[stop, n] : t.stops)
        ends << QStringLiteral("%1 × %2").arg(groupedNumber(quint64(n)), stop);
    // With no case added there is no ending to list.
    if (!ends.isEmpty())
        lines << tr("Ended with: %1").arg(ends.join(QStringLiteral(", ")));
    lines << tr("Each label line: how often the cases took its rules; light grey: rules no case took");
    return lines;
}

} // namespace diagram
