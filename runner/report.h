#pragma once
// Everything the runner writes: the message-box lines, the summary of the
// machine, the trace, the check's findings and the errors.
//
// Text goes out in UTF-8, one line at a time. A program's bytes reach the
// output (tape cells, symbols, fields), so on a terminal the control
// characters are shown in caret notation (^[ for ESC) rather than sent;
// into a pipe or a file every byte stays as it is.

#include "trace.h"

#include "machine/machine.h"
#include "machine/programcheck.h"

#include <QString>
#include <QStringList>
#include <cstdio>

namespace runner {

// A line as a terminal shows it: codes 0-31 as ^@ to ^_, 127 as ^?, and
// the C1 codes 128-159 as M-^@ to M-^_.
QString visible(const QString &line);

// Writes one line and a line break, made visible when `out` is a terminal.
void printLine(FILE *out, const QString &line);

// The message box is standard output; there is no view to refresh. While a
// trace is printed, the lines wait so that they follow the trace.
class Reporter : public machine::MachineHost {
public:
    Reporter(const QString &position, const QByteArray &inscription, bool holdMessages);

    QString startPositionText() const override { return m_position; }
    QByteArray startInscription() const override { return m_inscription; }
    void appendMessage(const QString &line) override;
    void runStarted() override {}
    void machineStopped(const QString &reason) override { m_stops << reason; }
    void tapeChanged() override {}

    // Every stop reason since the start, in order.
    const QStringList &stops() const { return m_stops; }
    // Prints the lines held back so far.
    void flushMessages();

private:
    QString m_position;
    QByteArray m_inscription;
    bool m_hold;
    QStringList m_held;
    QStringList m_stops;
};

// The last three lines: the status line, the transitions and the tape from
// the leftmost to the rightmost cell that is not blank, the head included.
void printSummary(const machine::Machine &m);

// "step 3: state 1, position 2, read "0", write "1", move right, next 2, line 1"
QString transitionLine(const Transition &t);

// The text of a finding, after "FILE:LINE: ".
QString findingText(const machine::Finding &f);
void printFinding(const QString &file, const machine::Finding &f);

// "varnok-run: " and the message on standard error.
void printError(const QString &message);
// A usage error: the problem and the usage lines on standard error.
void printUsageError(const QString &problem);

// The exit status `status`, unless the output fell short (a full disk, a
// closed pipe): then the write error, and the status of a failed run.
int finishOutput(int status);

} // namespace runner
