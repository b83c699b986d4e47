#include "shrink.h"

#include "machine/messages.h"

#include <QSet>

namespace grader {

namespace {

// Whether the run ended as the case expects, whatever its tape.
bool stopMatches(const Case &c, const Outcome &o)
{
    switch (c.stop) {
    case StopCheck::None:
        return true;
    case StopCheck::Normal:
        return o.stop == machine::haltedReason();
    case StopCheck::Error:
        return isErrorStop(o);
    case StopCheck::Exact:
        return o.stops.contains(c.stopText);
    case StopCheck::Loop:
        return bool(o.loop);
    }
    return false;
}

} // namespace

FailureKind failureKind(const Case &c, const CaseResult &r)
{
    FailureKind k;
    const Outcome &o = r.outcome;
    if (o.loop && c.stop != StopCheck::Loop) {
        k.check = FailureKind::Loop;
    } else if (o.stepLimit) {
        k.check = FailureKind::StepLimit;
    } else {
        // A run that ends as expected but leaves other cells fails the tape
        // check; any other ending fails the stop check.
        k.check = stopMatches(c, o) ? FailureKind::Tape : FailureKind::Stop;
        k.stop = o.stop;
    }
    return k;
}

namespace {

class Shrinker {
public:
    Shrinker(const Case &c, const machine::LineSource &program, const machine::LineSource &reference, char plainest,
             bool proveLoops)
        : m_case(c), m_program(program), m_reference(reference), m_plainest(plainest), m_proveLoops(proveLoops),
          m_best(c.inscription)
    {
    }

    // Whether `inscription` fails in the way `kind` says; the result of the
    // smallest such one so far is kept.
    bool failsAlike(const QByteArray &inscription, const FailureKind &kind)
    {
        if (m_tried.contains(inscription) || m_tries >= MaxShrinkTries || m_steps >= MaxShrinkSteps)
            return false;
        m_tried.insert(inscription);
        ++m_tries;
        Case c = m_case;
        c.inscription = inscription;
        const Outcome expected = runCase(m_reference, c, m_proveLoops);
        m_steps += expected.steps;
        if (!expectAsReference(c, expected))
            return false;
        const Outcome got = runCase(m_program, c, m_proveLoops);
        m_steps += got.steps;
        CaseResult r = judge(c, got);
        if (r.verdict == Verdict::Pass || failureKind(c, r) != kind)
            return false;
        m_best = inscription;
        m_reason = r.reason;
        return true;
    }

    // One pass: every drop of a block of symbols, the largest blocks first,
    // then every replacement of a symbol by the plainest. Returns whether
    // one of them still failed alike, which is then the best.
    bool step(const FailureKind &kind)
    {
        const QByteArray word = m_best;
        const qsizetype n = word.size();
        for (qsizetype block = std::max<qsizetype>(1, n / 2); block >= 1; block /= 2) {
            for (qsizetype at = 0; at + block <= n; at += (block == 1 ? 1 : block)) {
                if (failsAlike(QByteArray(word).remove(at, block), kind))
                    return true;
            }
            if (block == 1)
                break;
        }
        for (qsizetype at = 0; at < n; ++at) {
            if (word[at] == m_plainest)
                continue;
            QByteArray plainer = word;
            plainer[at] = m_plainest;
            if (failsAlike(plainer, kind))
                return true;
        }
        return false;
    }

    const QByteArray &best() const { return m_best; }
    const QString &reason() const { return m_reason; }

private:
    const Case &m_case;
    const machine::LineSource &m_program;
    const machine::LineSource &m_reference;
    char m_plainest;
    bool m_proveLoops;
    QByteArray m_best;
    QString m_reason;
    QSet<QByteArray> m_tried;
    int m_tries = 0;
    quint64 m_steps = 0;
};

} // namespace

std::optional<Shrunk> shrinkFailure(const Case &c, const CaseResult &failed, const machine::LineSource &program,
                                    const machine::LineSource &reference, const QByteArray &alphabet, bool proveLoops)
{
    if (failed.verdict == Verdict::Pass || !failed.ran || alphabet.isEmpty())
        return std::nullopt;
    Shrinker s(c, program, reference, alphabet[0], proveLoops);
    const FailureKind kind = failureKind(c, failed);
    bool smaller = false;
    while (s.step(kind))
        smaller = true;
    if (!smaller)
        return std::nullopt;
    return Shrunk{s.best(), s.reason()};
}

} // namespace grader
