#pragma once
// The history of a run: every transition the real machine takes from its
// reset, as it takes it, and the tape at every step kept within limits. A
// run longer than the rows allowed keeps its first and its last rows; what
// lies between is counted, not kept, so that memory stays bounded whatever
// the run's length.

#include "machine/headless.h"
#include "machine/linesource.h"
#include "machine/loop.h"
#include "machine/machine.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace diagram {

// What the picture of a run may hold.
struct HistoryLimits {
    // The rows of the picture; a longer run shows its first half and its
    // last rows, with a break between them.
    int maxRows = 2000;
};

struct HistoryRow {
    quint64 step = 0;    // transitions taken before this row: 0 is the reset
    qint32 head = 0;
    qint32 state = 0;
    QByteArray cells;    // the cells `left` to `right`
};

struct History {
    qint32 left = 0;  // the leftmost cell shown
    qint32 right = 0; // the rightmost cell shown
    QList<HistoryRow> first;
    QList<HistoryRow> last;   // empty when the whole run fits
    quint64 rowsLeftOut = 0;  // rows between `first` and `last`
    quint64 steps = 0;        // transitions of the whole run
    QStringList stops;        // every stop reason, in order
    QString error;            // a rule's next state that is not a number
    qint32 finalHead = 0;
    qint32 finalState = 0;
    // A proved loop: the rows end with its first round, at step start +
    // length, whose configuration is that of step start; the run went on
    // until the proof (`steps` transitions) and would go on for ever.
    std::optional<machine::Loop> loop;
};

// Runs `program` from a reset as Run at speed 0 does, with the settings'
// start position, inscription, tape ends, step limit and loop proof (their
// observer and message are the history's own), watching every transition
// once as the machine takes it. Throws platform::EWarning for a start
// position outside the tape, as the machine's reset does.
History recordHistory(const machine::LineSource &program, const machine::RunSettings &settings,
                      const HistoryLimits &limits);

} // namespace diagram
