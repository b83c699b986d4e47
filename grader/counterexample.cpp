/*
 * Picks the shortlex-first failing word among a random run's cases and builds the command that
 * reruns it. shortestFailure passes each result through failingWord and folds what comes back into
 * one best candidate with keepShorter.
 */
#include "counterexample.h"

#include "generated.h"
#include "results.h"

#include "platform/codepage.h"

namespace grader {

std::optional<Counterexample> failingWord(const GradingRun &run, qsizetype i, const CaseResult &r)
{
    if (!run.random)
        return std::nullopt;
    const Case &c = run.cases[i];
    if (c.line > 0 || r.verdict == Verdict::Pass || !r.ran)
        return std::nullopt;
    // A shrunk word brings its own reason, while position and step limit stay the case's.
    return Counterexample{int(i), c.name, r.shrunk ? r.shrunk->inscription : c.inscription, c.position, c.steps,
                          r.shrunk ? r.shrunk->reason : r.reason, r.outcome.loop || c.stop == StopCheck::Loop};
}

void keepShorter(std::optional<Counterexample> &best, std::optional<Counterexample> &&next, const QByteArray &alphabet)
{
    // Of equal words the earlier case stays.
    if (next && (!best || shortlexLess(next->inscription, best->inscription, alphabet)))
        best = std::move(next);
}

std::optional<Counterexample> shortestFailure(const GradingRun &run, const QList<CaseResult> &cases)
{
    if (!run.random)
        return std::nullopt;
    // Inscriptions are code page bytes, so the alphabet must be too before words are compared.
    const QByteArray alphabet = platform::toCodePage(run.randomCases.alphabet);
    std::optional<Counterexample> best;
    // Stops at the shorter list, since failingWord indexes run.cases unchecked.
    for (qsizetype i = 0; i < cases.size() && i < run.cases.size(); ++i)
        keepShorter(best, failingWord(run, i, cases[i]), alphabet);
    return best;
}

QString repeatCommand(const Counterexample &c, const QString &path)
{
    Case k;
    k.position = c.position;
    k.inscription = c.inscription;
    k.steps = c.steps;
    // Left default: c.inscription already holds any shrunk word.
    CaseResult r;
    if (c.loops)
        k.stop = StopCheck::Loop;
    return repeatCommand(k, r, path);
}

} // namespace grader
