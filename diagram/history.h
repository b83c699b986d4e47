#pragma once
// The history of a run: the real machine stepped one transition at a time
// from its reset, and the tape at every step kept within limits. A run
// longer than the rows allowed keeps its first and its last rows; what lies
// between is counted, not kept, so that memory stays bounded whatever the
// run's length.

#include "machine/linesource.h"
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
    // The run is stopped with "durdurulma." after this many transitions.
    std::optional<quint64> maxSteps = quint64(10'000'000);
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
};

// Runs `program` from a reset with the start position (as typed) and the
// start inscription (Turkish code page), as Run at speed 0 does. Throws
// platform::Error for a start position that is not a whole number from 0
// to 4095, as the machine's reset does.
History recordHistory(const machine::LineSource &program, const QString &position, const QByteArray &inscription,
                      machine::TapeEnds ends, const HistoryLimits &limits);

} // namespace diagram
