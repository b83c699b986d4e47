#pragma once
// A failed random case made as small as it will go: its inscription is cut
// short and made plain (a symbol dropped, or one replaced by the alphabet's
// first) for as long as the program still fails the case in the same way,
// each smaller case expecting what the reference does with it. What is left
// is a local minimum: no single drop or replacement still fails that way.

#include "grading.h"

#include "machine/linesource.h"

#include <QByteArray>
#include <optional>

namespace grader {

// How a case failed: which check, and with which stop of the program's run.
struct FailureKind {
    enum Check { StepLimit, Loop, Stop, Tape };
    Check check = Stop;
    QString stop;

    bool operator==(const FailureKind &) const = default;
};

// The kind of the failure of case `c` (`failed` must have run).
FailureKind failureKind(const Case &c, const CaseResult &failed);

// The most candidate cases tried for one failure, and the most steps their
// runs (the reference's and the program's) may take together: a program
// that runs into its step limit makes every try cost that limit, and the
// search then ends early, with the smallest word found so far.
constexpr int MaxShrinkTries = 2000;
constexpr quint64 MaxShrinkSteps = 100'000'000;

// The smallest inscription found for the failed case `c` (its result
// `failed`) that `program` fails in the same way, with the reason; nothing
// when no smaller one does. `alphabet` is in the code page; its first symbol
// is the plainest.
std::optional<Shrunk> shrinkFailure(const Case &c, const CaseResult &failed, const machine::LineSource &program,
                                    const machine::LineSource &reference, const QByteArray &alphabet,
                                    bool proveLoops = true);

} // namespace grader
