#pragma once
// Everything the runner writes: the message-box lines, the summary of the
// machine, the trace, the check's findings and the errors, all through the
// checked output of cli/output.h.

#include "machine/machine.h"
#include "machine/observer.h"
#include "machine/programcheck.h"

#include <QString>
#include <QStringList>
#include <cstdio>

namespace runner {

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
QString transitionLine(const machine::Transition &t);

// The trace: one line on standard output for every transition as the
// machine takes it.
class TracePrinter : public machine::TransitionObserver {
public:
    void transitionTaken(const machine::Transition &t) override;
};

// The text of a finding, after "FILE:LINE: ".
QString findingText(const machine::Finding &f);
void printFinding(const QString &file, const machine::Finding &f);

} // namespace runner
