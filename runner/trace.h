#pragma once
// The trace: a run taken one transition at a time through the run protocol,
// with the facts of every transition. The machine's own loop stays as it
// is; the trace reads the machine before and after each transition, and
// names the rule by the line-by-line rule search, which must agree with
// what the machine did.

#include "machine/linesource.h"
#include "machine/machine.h"
#include "machine/runcontrol.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>

namespace runner {

struct Transition {
    enum Move { Left, Right, Stay };
    enum Next { Go, Halt, NotANumber };

    quint64 step = 0;    // counted from 1 since the reset
    qint32 state = 0;    // before the transition
    qint32 position = 0; // the head's cell before the transition
    char read = 0;
    char written = 0;
    Move move = Stay; // as the rule says; at a tape end the head may stay
    Next next = Go;
    qint32 nextState = 0;  // for Go
    QByteArray nextField;  // positions 11-13, for NotANumber
    int line = 0;          // the rule's line, counted from 1
};

// The trace and the machine disagree: a fault of the runner, never of the
// program.
class TraceMismatch : public std::runtime_error {
public:
    TraceMismatch(quint64 step, const char *fact);
    quint64 step;
};

// Takes the rest of a begun run one transition at a time, as `run` would
// take it in one go, and hands each transition to `report` as it is taken.
// `stops` are the host's stop reasons so far, `limit` the run's step limit.
// A bad next state's error propagates after its transition is emitted;
// TraceMismatch when the machine did other than the rule says.
void traceRun(machine::Machine &machine, machine::RunToEnd &run, const machine::LineSource &program,
              machine::TapeEnds ends, std::optional<quint64> limit, const QStringList &stops,
              const std::function<void(const Transition &)> &report);

} // namespace runner
