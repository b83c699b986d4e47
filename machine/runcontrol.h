#pragma once
// The run to completion that Run at speed 0 starts in the window and the
// headless runner drives to its end. The window, the runner and the
// benchmarks all go through this code; what the machine says as it starts
// and stops is in messages.h.

#include "machine.h"
#include "messages.h"

#include <optional>

namespace machine {

// Runs the machine to its stop, as Run at speed 0 does: the Step action
// once (a reset when the machine is not running), then transitions until the
// machine stops. A window drives it in time slices from its event loop, so
// that it keeps responding; the runner lets it run without a time limit.
class RunToEnd {
public:
    explicit RunToEnd(Machine &machine) : m_machine(machine) {}

    // With a limit, the run is stopped with "durdurulma." once that many
    // transitions have been taken since the reset.
    void setStepLimit(std::optional<quint64> limit) { m_limit = limit; }

    // The Step action that begins the run. Errors of the reset (a bad start
    // position) and of the transition propagate.
    void begin();

    // Transitions until the machine stops or `milliseconds` have passed; a
    // negative time means until the stop. Returns whether the machine still
    // runs. A bad next state's error propagates.
    bool runFor(int milliseconds);

    // One transition of the same run, the step limit applying as in runFor,
    // for a caller that looks at the machine after every transition (the
    // runner's trace). Returns whether the machine still runs.
    bool stepOnce();

private:
    bool limitReached();

    Machine &m_machine;
    std::optional<quint64> m_limit;
};

} // namespace machine
