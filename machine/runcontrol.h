#pragma once
// The run protocol: what the machine says when it starts and stops, the
// status line under the tape view, and the run to completion that Run at
// speed 0 starts in the window and the headless runner drives to its end.
// The window, the runner and the benchmarks all go through this code.

#include "machine.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace machine {

// The reset's line in the message box.
inline QString startedMessage() { return QStringLiteral("Program çalıştırıldı."); }

// The reasons of a stop.
inline QString haltedReason() { return QStringLiteral("normal sonlanma."); }
inline QString userStopReason() { return QStringLiteral("durdurulma."); }
inline QString tapeEndReason() { return QStringLiteral("bant aşımı!"); }
inline QString stateNotFoundReason() { return QStringLiteral("belirtilen durum bulunamadı!"); }
// Follows the state's number: "7. durum için koşul eksik!".
inline QString missingRuleSuffix() { return QStringLiteral(". durum için koşul eksik!"); }

// The two lines a stop adds to the message box.
QStringList stopReport(const QString &reason);

// The status line: "Konum: 12   Durum: 3".
QString statusLine(qint32 headPos, qint32 state);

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
