#include "counterexample.h"

#include "generated.h"
#include "results.h"

#include "platform/codepage.h"

namespace grader {

std::optional<Counterexample> shortestFailure(const GradingRun &run, const QList<CaseResult> &cases)
{
    if (!run.random)
        return std::nullopt;
    const QByteArray alphabet = platform::toCodePage(run.randomCases.alphabet);
    std::optional<Counterexample> best;
    for (qsizetype i = 0; i < cases.size() && i < run.cases.size(); ++i) {
        const Case &c = run.cases[i];
        const CaseResult &r = cases[i];
        if (c.line > 0 || r.verdict == Verdict::Pass || !r.ran)
            continue;
        const QByteArray word = r.shrunk ? r.shrunk->inscription : c.inscription;
        if (best && !shortlexLess(word, best->inscription, alphabet))
            continue;
        best = Counterexample{int(i), c.name, word, c.position, c.steps, r.shrunk ? r.shrunk->reason : r.reason,
                              r.outcome.loop || c.stop == StopCheck::Loop};
    }
    return best;
}

QString repeatCommand(const Counterexample &c, const QString &path)
{
    Case k;
    k.position = c.position;
    k.inscription = c.inscription;
    k.steps = c.steps;
    CaseResult r;
    if (c.loops)
        k.stop = StopCheck::Loop;
    return repeatCommand(k, r, path);
}

} // namespace grader
