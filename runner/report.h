#pragma once
// Everything the runner writes: the message-box lines, the summary of the
// machine, the trace, the check's findings and the errors, all through the
// checked output of cli/output.h.

#include "cli/headless.h"

#include "machine/machine.h"
#include "machine/observer.h"
#include "machine/programcheck.h"

#include <QString>
#include <QStringList>
#include <cstdio>

namespace runner {

// The last three lines: the status line, the transitions and the tape from
// the leftmost to the rightmost cell that is not blank, the head included.
void printSummary(const cli::RunResult &r);

// "step 3: state 1, position 2, read "0", write "1", move right, next 2, line 1"
QString transitionLine(const machine::Transition &t);

// The trace: one line on standard output for every transition as the
// machine takes it.
class TracePrinter : public machine::TransitionObserver {
public:
    void transitionTaken(const machine::Transition &t) override;
};

void printFinding(const QString &file, const machine::Finding &f);

} // namespace runner
