#include "history.h"

#include "machine/runcontrol.h"

#include "platform/errors.h"

#include <algorithm>
#include <vector>

namespace graph {

namespace {

class Host : public machine::MachineHost {
public:
    Host(const QString &position, const QByteArray &inscription)
        : m_position(position)
        , m_inscription(inscription)
    {
    }
    QString startPositionText() const override { return m_position; }
    QByteArray startInscription() const override { return m_inscription; }
    void appendMessage(const QString &line) override { messages << line; }
    void runStarted() override {}
    void machineStopped(const QString &reason) override { stops << reason; }
    void tapeChanged() override {}

    QStringList messages;
    QStringList stops;

private:
    QString m_position;
    QByteArray m_inscription;
};

// One transition as the history needs it to go from one row to the next or
// back: the head's cell and the state before it, the symbol it read there
// and the one it wrote.
struct Change {
    qint32 head;
    qint32 state;
    char read;
    char written;
};

} // namespace

History recordHistory(const machine::LineSource &program, const QString &position, const QByteArray &inscription,
                      machine::TapeEnds ends, const HistoryLimits &limits)
{
    Host host(position, inscription);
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
    try {
        while (m.isRunning()) {
            const qint32 at = m.headPos();
            Change c{at, m.curState(), tape[at], 0};
            const quint64 before = m.transitions();
            try {
                run.stepOnce();
            } catch (const platform::EConvertError &) {
                c.written = tape[at];
                if (m.transitions() > before) {
                    if (taken < firstRows)
                        head.push_back(c);
                    ring[size_t(taken % ringSize)] = c;
                    ++taken;
                }
                throw;
            }
            if (m.transitions() == before)
                break;
            c.written = tape[at];
            if (taken < firstRows)
                head.push_back(c);
            ring[size_t(taken % ringSize)] = c;
            ++taken;
            const qint32 now = m.headPos();
            lo = std::min(lo, now);
            hi = std::max(hi, now);
        }
    } catch (const platform::EConvertError &e) {
        h.error = platform::withFullStop(e.message());
        lo = std::min(lo, m.headPos());
        hi = std::max(hi, m.headPos());
    }

    h.left = lo;
    h.right = hi;
    h.steps = taken;
    h.messages = host.messages;
    h.stops = host.stops;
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

} // namespace graph
