#include "history.h"

#include "machine/headless.h"
#include "machine/quiethost.h"
#include "machine/runcontrol.h"

#include "platform/conversions.h"
#include "platform/errors.h"

#include <algorithm>
#include <vector>

namespace diagram {

namespace {

// One transition as the history needs it to go from one row to the next or
// back: the head's cell and the state before it, the symbol it read there
// and the one it wrote.
struct Change {
    qint32 head;
    qint32 state;
    char read;
    char written;
};

// The number of transitions of the run, taken at full speed on a machine of
// its own.
quint64 runLength(const machine::LineSource &program, const QString &position, const QByteArray &inscription,
                  machine::TapeEnds ends, std::optional<quint64> maxSteps)
{
    machine::RunSettings settings;
    // The first machine's reset has accepted the position.
    settings.position = platform::strToInt(position);
    settings.inscription = inscription;
    settings.ends = ends;
    settings.stepLimit = maxSteps;
    return machine::runHeadless(program, settings).steps;
}

} // namespace

History recordHistory(const machine::LineSource &program, const QString &position, const QByteArray &inscription,
                      machine::TapeEnds ends, const HistoryLimits &limits)
{
    machine::QuietHost host(position, inscription);
    machine::Machine m(host, program, ends);
    machine::RunToEnd run(m);
    run.setStepLimit(limits.maxSteps);
    History h;

    // The reset; a bad start position throws from here.
    run.begin();
    const std::array<char, machine::TapeSize> start = m.tape();
    const qint32 startHead = m.headPos();
    const qint32 startState = m.curState();
    qint32 lo = startHead;
    qint32 hi = startHead;
    if (!inscription.isEmpty()) {
        hi = std::max(hi, std::min<qint32>(startHead + qint32(inscription.size()) - 1, machine::TapeSize - 1));
    }

    // Rows 0 to firstRows - 1 come forward from the start; the last rows
    // come back from the end through a ring of the latest transitions.
    const quint64 maxRows = quint64(std::max(limits.maxRows, 2));
    const quint64 firstRows = maxRows / 2;
    const quint64 ringSize = maxRows - firstRows;
    std::vector<Change> head;
    head.reserve(size_t(firstRows));
    std::vector<Change> ring(static_cast<size_t>(ringSize));
    quint64 taken = 0;

    const char *tape = m.tape().data();
    // One transition taken and recorded; false when the run stopped without
    // one. A bad next state's error propagates after its transition is
    // recorded.
    auto stepAndRecord = [&]() -> bool {
        const qint32 at = m.headPos();
        Change c{at, m.curState(), tape[at], 0};
        const quint64 before = m.transitions();
        auto keep = [&] {
            c.written = tape[at];
            if (taken < firstRows)
                head.push_back(c);
            ring[size_t(taken % ringSize)] = c;
            ++taken;
            lo = std::min({lo, at, m.headPos()});
            hi = std::max({hi, at, m.headPos()});
        };
        try {
            run.stepOnce();
        } catch (const platform::EConvertError &) {
            if (m.transitions() > before)
                keep();
            throw;
        }
        if (m.transitions() == before)
            return false;
        keep();
        return true;
    };

    try {
        while (taken < firstRows && m.isRunning() && stepAndRecord()) {
        }
        if (m.isRunning()) {
            // A long run: the same run on a second machine at full speed
            // tells its length, so that this one can take the middle at full
            // speed too and record only the transitions of the last rows.
            const quint64 length = runLength(program, position, inscription, ends, limits.maxSteps);
            if (length > taken + ringSize) {
                quint64 skip = length - taken - ringSize;
                while (skip > 0 && m.isRunning()) {
                    const quint64 done = m.stepMany(std::min<quint64>(skip, quint64(1) << 24));
                    if (done == 0)
                        break;
                    skip -= done;
                    taken += done;
                }
            }
            while (m.isRunning() && stepAndRecord()) {
            }
        }
    } catch (const platform::EConvertError &e) {
        h.error = platform::withFullStop(e.message());
    }
    // The cells the middle of a long run wrote stand on the final tape.
    const std::array<char, machine::TapeSize> &final = m.tape();
    for (qint32 i = 0; i < machine::TapeSize; ++i) {
        if (final[size_t(i)] != machine::Blank) {
            lo = std::min(lo, i);
            hi = std::max(hi, i);
        }
    }
    lo = std::min(lo, m.headPos());
    hi = std::max(hi, m.headPos());

    h.left = lo;
    h.right = hi;
    h.steps = taken;
    h.stops = host.stops();
    h.finalHead = m.headPos();
    h.finalState = m.curState();
    const qsizetype width = hi - lo + 1;

    // Forward from the reset. When the whole run fits, the ring still holds
    // every transition after the first rows.
    auto change = [&](quint64 k) -> const Change & { return k < firstRows ? head[size_t(k)] : ring[size_t(k % ringSize)]; };
    const quint64 rows = taken + 1;
    const bool whole = rows <= maxRows;
    const quint64 forward = whole ? rows : firstRows;
    std::array<char, machine::TapeSize> cells = start;
    qint32 headPos = startHead;
    qint32 state = startState;
    for (quint64 r = 0; r < forward; ++r) {
        if (r > 0)
            cells[size_t(change(r - 1).head)] = change(r - 1).written;
        headPos = r < taken ? change(r).head : m.headPos();
        state = r < taken ? change(r).state : m.curState();
        h.first.append({r, headPos, state, QByteArray(cells.data() + lo, width)});
    }
    if (whole)
        return h;

    // Back from the end: the last rows, the final one first.
    cells = m.tape();
    headPos = m.headPos();
    state = m.curState();
    const quint64 back = ringSize;
    QList<HistoryRow> reversed;
    reversed.reserve(qsizetype(back));
    for (quint64 k = 0; k < back; ++k) {
        const quint64 r = taken - k; // the row after transition r
        reversed.append({r, headPos, state, QByteArray(cells.data() + lo, width)});
        const Change &c = ring[size_t((r - 1) % ringSize)];
        cells[size_t(c.head)] = c.read;
        headPos = c.head;
        state = c.state;
    }
    std::reverse(reversed.begin(), reversed.end());
    h.last = std::move(reversed);
    h.rowsLeftOut = rows - forward - back;
    return h;
}

} // namespace diagram
