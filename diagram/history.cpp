#include "history.h"

#include "machine/observer.h"

#include <algorithm>
#include <memory>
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

// Keeps the first transitions of a run and, in a ring, the latest ones:
// what the rows at both ends of the picture are made of. The middle of a
// long run is only counted.
class Recorder : public machine::TransitionObserver {
public:
    Recorder(quint64 keepFirst, quint64 ringSize)
        : m_keepFirst(keepFirst)
        , m_ring(size_t(std::max<quint64>(ringSize, 1)))
    {
        m_first.reserve(size_t(keepFirst));
    }

    // Called for every transition of the run: kept cheap, one store into
    // the ring (its place wraps without a division) and, at the start, one
    // into the first ones.
    void transitionTaken(const machine::Transition &t) override
    {
        const Change c{t.head, t.state, t.read, t.written};
        if (m_count < m_keepFirst) [[unlikely]]
            m_first.push_back(c);
        m_ring[m_place] = c;
        if (++m_place == m_ring.size())
            m_place = 0;
        ++m_count;
    }

    // Only the head, the state and the symbols are kept: the machine may
    // take the run in its fast loop.
    bool leanTransitions() const override { return true; }

    quint64 count() const { return m_count; }
    // Transition k (counted from 0) of the first ones kept.
    const Change &first(quint64 k) const { return m_first[size_t(k)]; }
    quint64 firstKept() const { return quint64(m_first.size()); }
    // Transition k of the last ones kept, while the ring still holds it.
    const Change &recent(quint64 k) const { return m_ring[size_t(k % m_ring.size())]; }
    quint64 ringSize() const { return quint64(m_ring.size()); }

private:
    quint64 m_keepFirst;
    std::vector<Change> m_first;
    std::vector<Change> m_ring;
    size_t m_place = 0; // where the next transition goes in the ring: m_count % its size
    quint64 m_count = 0;
};

// The tape right after the reset, placed as the machine's reset places it:
// blank, with the inscription from the start position on, cut at the last
// cell.
std::array<char, machine::TapeSize> startTape(const machine::RunSettings &settings)
{
    std::array<char, machine::TapeSize> tape;
    tape.fill(machine::Blank);
    const qsizetype room = machine::TapeSize - settings.position;
    std::copy_n(settings.inscription.constData(), std::min(settings.inscription.size(), room),
                tape.begin() + settings.position);
    return tape;
}

// The last `count` rows of a run, up to the one after transition `end`,
// back from the tape after it: each transition of the ring undone in turn.
QList<HistoryRow> rowsBack(const Recorder &rec, quint64 end, quint64 count, const QByteArray &finalTape, qint32 head,
                           qint32 state, qint32 lo, qsizetype width)
{
    std::array<char, machine::TapeSize> cells;
    std::copy_n(finalTape.constData(), machine::TapeSize, cells.begin());
    QList<HistoryRow> reversed;
    reversed.reserve(qsizetype(count));
    for (quint64 k = 0; k < count; ++k) {
        const quint64 r = end - k; // the row after transition r
        reversed.append({r, head, state, QByteArray(cells.data() + lo, width)});
        if (r == 0)
            break;
        const Change &c = rec.recent(r - 1);
        cells[size_t(c.head)] = c.read;
        head = c.head;
        state = c.state;
    }
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

} // namespace

History recordHistory(const machine::LineSource &program, const machine::RunSettings &settings,
                      const HistoryLimits &limits)
{
    // Rows 0 to firstRows - 1 come forward from the start; the last rows
    // come back from the end through a ring of the latest transitions. The
    // first maxRows transitions are kept, so that a loop whose first round
    // fits in the rows is drawn whole however long the proof took.
    const quint64 maxRows = quint64(std::max(limits.maxRows, 2));
    const quint64 firstRows = maxRows / 2;
    const quint64 ringSize = maxRows - firstRows;
    Recorder rec(maxRows, ringSize);
    machine::RunSettings watched = settings;
    watched.observer = &rec;
    watched.message = nullptr;
    // A bad start position throws from here, before any transition.
    const machine::RunResult result = machine::runHeadless(program, watched);

    History h;
    h.steps = result.steps;
    h.stops = result.stops;
    h.error = result.error;
    h.finalHead = result.head;
    h.finalState = result.state;
    h.loop = result.loop;

    // The rows end with the run, or with a loop's first round: the row
    // after transition start + length, which is the row of step start again.
    const quint64 end = h.loop ? std::min(h.steps, h.loop->start + h.loop->length) : h.steps;
    const quint64 rows = end + 1;
    const bool whole = rows <= maxRows;

    // The state and the head of row r among the first ones: those before
    // transition r + 1, or the machine's at the end.
    auto rowHead = [&](quint64 r) { return r < rec.firstKept() ? rec.first(r).head : result.head; };
    auto rowState = [&](quint64 r) { return r < rec.firstKept() ? rec.first(r).state : result.state; };
    const quint64 forward = whole ? rows : firstRows;

    // The ring of the last rows and the tape after them: the run's own, or,
    // for a loop whose first round ends past the rows kept at the start
    // and was proved later still, that of the run taken once more up to the
    // round's end.
    const Recorder *back = &rec;
    QByteArray endTape = result.tape;
    qint32 endHead = result.head;
    qint32 endState = result.state;
    std::unique_ptr<Recorder> again;
    if (!whole && end < h.steps) {
        again = std::make_unique<Recorder>(0, ringSize);
        machine::RunSettings upToEnd = settings;
        upToEnd.observer = again.get();
        upToEnd.message = nullptr;
        upToEnd.proveLoops = false;
        upToEnd.stepLimit = end;
        const machine::RunResult r = machine::runHeadless(program, upToEnd);
        endTape = r.tape;
        endHead = r.head;
        endState = r.state;
        back = again.get();
    }

    // The cells shown: the inscription's, every cell a row's head stands
    // on, and every cell that holds a symbol on the tape of the last row of
    // either part (a cell once written keeps a symbol or was a head's).
    const std::array<char, machine::TapeSize> start = startTape(settings);
    std::array<char, machine::TapeSize> cells = start;
    qint32 lo = settings.position;
    qint32 hi = settings.position;
    if (!settings.inscription.isEmpty())
        hi = std::max(hi, std::min<qint32>(settings.position + qint32(settings.inscription.size()) - 1,
                                           machine::TapeSize - 1));
    auto include = [&](qint32 cell) {
        lo = std::min(lo, cell);
        hi = std::max(hi, cell);
    };
    auto includeSymbols = [&](const char *tape) {
        for (qint32 i = 0; i < machine::TapeSize; ++i) {
            if (tape[i] != machine::Blank)
                include(i);
        }
    };
    for (quint64 r = 0; r < forward; ++r) {
        if (r > 0)
            cells[size_t(rec.first(r - 1).head)] = rec.first(r - 1).written;
        include(rowHead(r));
    }
    includeSymbols(cells.data());
    if (!whole) {
        for (quint64 k = 0; k < std::min(ringSize, end); ++k)
            include(back->recent(end - 1 - k).head);
        include(endHead);
        includeSymbols(endTape.constData());
    }
    h.left = lo;
    h.right = hi;
    const qsizetype width = hi - lo + 1;

    cells = start;
    for (quint64 r = 0; r < forward; ++r) {
        if (r > 0)
            cells[size_t(rec.first(r - 1).head)] = rec.first(r - 1).written;
        h.first.append({r, rowHead(r), rowState(r), QByteArray(cells.data() + lo, width)});
    }
    if (whole)
        return h;

    h.last = rowsBack(*back, end, ringSize, endTape, endHead, endState, lo, width);
    h.rowsLeftOut = rows - forward - quint64(h.last.size());
    return h;
}

} // namespace diagram
