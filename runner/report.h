#pragma once
// Everything the runner writes: the message-box lines, the summary of the
// machine, the trace, the check's findings and the errors, all through the
// checked output of cli/output.h.

#include "trace.h"

#include "cli/headless.h"

#include "machine/machine.h"
#include "machine/programcheck.h"
#include "machine/quiethost.h"

#include <QString>
#include <QStringList>
#include <cstdio>

namespace runner {

// The host of a traced run: the quiet host, with the message box's lines
// held back so that they follow the trace.
class Reporter : public machine::QuietHost {
public:
    Reporter();

    void appendMessage(const QString &line) override { m_held << line; }
    // Prints the lines held back so far.
    void flushMessages();

private:
    QStringList m_held;
};

// The last three lines: the status line, the transitions and the tape from
// the leftmost to the rightmost cell that is not blank, the head included.
void printSummary(const cli::RunResult &r);
// The same of a machine a trace has run.
void printSummary(const machine::Machine &m);

// "step 3: state 1, position 2, read "0", write "1", move right, next 2, line 1"
QString transitionLine(const Transition &t);

// The text of a finding, after "FILE:LINE: ".
QString findingText(const machine::Finding &f);
void printFinding(const QString &file, const machine::Finding &f);

} // namespace runner
