#include "machine.h"

#include "ruleline.h"
#include "messages.h"

#include "platform/codepage.h"
#include "platform/conversions.h"
#include "platform/errors.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <bitset>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace machine {

namespace {

// The stop reasons, made once for the interpreter's loop.
const QString kNotFound = stateNotFoundReason();
const QString kMissingRule = missingRuleSuffix();
const QString kTapeEnd = tapeEndReason();
const QString kHalted = haltedReason();
const QString kLoop = loopReason();

// The weights of the tape's hash: the tape hashes to the sum of each cell's
// code times its cell's weight (modulo 2^64), so that a write changes the
// hash by one product. Odd, well mixed numbers from a fixed seed; equal
// hashes only make a comparison of the whole tape worth its cost, they
// prove nothing.
const std::array<quint64, TapeSize> &hashWeights()
{
    static const std::array<quint64, TapeSize> weights = [] {
        std::array<quint64, TapeSize> w;
        quint64 x = 0x9e3779b97f4a7c15ULL;
        for (quint64 &v : w) {
            x += 0x9e3779b97f4a7c15ULL;
            quint64 z = x;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            v = (z ^ (z >> 31)) | 1;
        }
        return w;
    }();
    return weights;
}

// The codes a table's sweeps pass over in one direction, when there are at
// most four of them (count 5: more).
struct SweepSet {
    quint16 codes[4] = {};
    int count = 0;
};

// How many cells in a row, from cell `h` on in the direction `d`, hold a
// code of `set` (at most four codes), up to `most` of them. Eight cells at a
// time where the processor has SSE2; the code-0 cells beyond each end are in
// no set, so the run never leaves the tape's padding.
inline quint64 countRun(const quint16 *cells, qint64 h, qint8 d, quint64 most, const SweepSet &set)
{
    quint64 k = 0;
#if defined(__SSE2__)
    const __m128i c0 = _mm_set1_epi16(qint16(set.codes[0]));
    const __m128i c1 = _mm_set1_epi16(qint16(set.codes[set.count > 1 ? 1 : 0]));
    const __m128i c2 = _mm_set1_epi16(qint16(set.codes[set.count > 2 ? 2 : 0]));
    const __m128i c3 = _mm_set1_epi16(qint16(set.codes[set.count > 3 ? 3 : 0]));
    auto inSet = [&](const quint16 *at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, c0), _mm_cmpeq_epi16(v, c1)),
                                         _mm_or_si128(_mm_cmpeq_epi16(v, c2), _mm_cmpeq_epi16(v, c3)));
        return unsigned(_mm_movemask_epi8(hit)); // two bits a cell
    };
    if (d > 0) {
        while (k + 8 <= most) {
            const unsigned miss = ~inSet(cells + h + qint64(k)) & 0xffffu;
            if (miss != 0)
                return k + unsigned(__builtin_ctz(miss)) / 2;
            k += 8;
        }
    } else {
        while (k + 8 <= most) {
            const unsigned miss = ~inSet(cells + h - qint64(k) - 7) & 0xffffu;
            if (miss != 0)
                return k + (15 - unsigned(31 - __builtin_clz(miss))) / 2;
            k += 8;
        }
    }
#endif
    auto in = [&](quint16 code) {
        for (int i = 0; i < set.count; ++i) {
            if (set.codes[i] == code)
                return true;
        }
        return false;
    };
    while (k < most && in(cells[h + qint64(k) * d]))
        ++k;
    return k;
}

// An empty statement the compiler must keep where it stands, so that a
// branch around it stays a branch.
inline void keepBranch()
{
#if defined(__GNUC__)
    __asm__ volatile("");
#endif
}


// A host that hears nothing: the machines of the loop proof's second pass.
class SilentHost : public MachineHost {
public:
    QString startPositionText() const override { return QString(); }
    QByteArray startInscription() const override { return QByteArray(); }
    void appendMessage(const QString &) override {}
    void runStarted() override {}
    void machineStopped(const QString &) override {}
    void tapeChanged() override {}
};

} // namespace

// The program as the interpreter sees it, as tables of packed entries.
//
// The machine keeps its tape twice: the bytes (Tape), which everyone reads,
// and beside them the same cells as symbol codes, on which the interpreter
// runs. Every byte that can reach the tape (the blank, each symbol a rule
// reads or writes, each byte on the tape or in the inscription when the
// tables are built) has a code 1, 2, ... in the order of the bytes; code 0
// is the cell just outside each end of the tape. A table has one entry per
// code and serves one state: the entry for a code holds what the first rule
// of the state's block that reads that symbol does (the code it writes, its
// move, and where the next state's table starts), or why there is no such
// rule. One step is therefore a load of the cell's code and one load of an
// eight-byte entry. Entry 0 of a table, for the cells outside the tape,
// carries the table's state.
//
// A state's table is built the first time a run enters it, so a long program
// costs nothing for the states a run never reaches; an entry whose next
// state has no table yet is linked when its rule is first taken.
class CompiledProgram {
public:
    enum Kind : quint8 {
        Go,       // write, move, go on in the table at `next`
        Sweep,    // the same, writing back the symbol read and staying in this table
        Link,     // like Go, but the next state's table is not built yet; `next` is the rule's line
        Halt,     // write, move, stop with "normal sonlanma."
        BadNext,  // write, move, fail on the next-state field of line `next`
        NoRule,   // the state's block has no rule for the symbol; `next` is the state
        NotFound, // the search for the state runs past the last line; `next` is the state
        Edge,     // the cell outside the tape; `next` is the state
    };

    struct Entry {
        qint32 next;
        quint16 write; // a code
        qint8 move;    // -1, 0 or 1
        Kind kind;
    };
    static_assert(sizeof(Entry) == 8);

    static constexpr quint16 NoCode = 0xffff;

    // `present`: bytes that must have a code beside the program's own.
    CompiledProgram(const LineSource &source, const std::bitset<256> &present)
        : revision(source.revision())
    {
        const int n = source.lineCount();
        lines.resize(size_t(n));
        firstStop = n;
        std::bitset<256> symbols = present;
        symbols.set(quint8(Blank));
        for (int i = 0; i < n; ++i) {
            const std::string_view text = source.line(i);
            Line &l = lines[size_t(i)];
            const DecodedRule rule = decodeRule(text);
            l.state = rule.state;
            l.read = quint8(rule.read);
            l.write = quint8(rule.write);
            l.move = qint8(rule.move);
            l.kind = rule.next == Next::Halt ? Halt : rule.next == Next::Go ? Go : BadNext;
            l.next = rule.next == Next::Go ? rule.nextState : 0;
            if (l.state == -1 && firstStop == n)
                firstStop = i;
            symbols.set(l.read);
            symbols.set(l.write);
        }
        lineCount = n;
        encode.fill(NoCode);
        decode.push_back(0); // code 0: outside the tape
        for (int c = 0; c < 256; ++c) {
            if (symbols.test(size_t(c))) {
                encode[size_t(c)] = quint16(decode.size());
                decode.push_back(quint8(c));
            }
        }
        width = int(decode.size());
        // The search for a state's block stops at its first line or at the
        // first line without a state number, whichever comes first.
        for (int i = 0; i < firstStop; ++i)
            stateLines.try_emplace(lines[size_t(i)].state, i);
    }

    // The table in which the rule scan for `state` starts.
    qint32 tableOfState(qint32 state)
    {
        if (auto it = stateTables.find(state); it != stateTables.end())
            return it->second;
        int first;
        if (auto it = stateLines.find(state); it != stateLines.end())
            first = it->second;
        else if (firstStop < lineCount)
            // State -1 scans the lines from the first one without a state
            // number on. Any other state not met before that line stops at
            // it, and its scan finds no rule there.
            first = state == -1 ? firstStop : -1;
        else
            // The search runs past the last line.
            return build(state, stateTables, state, NotFound, -1);
        return build(state, stateTables, state, NoRule, first);
    }

    qint32 stateOfLine(int line) const { return lines[size_t(line)].state; }

    // The table whose scan starts at line `first`, for the state of that line.
    qint32 tableAtLine(int first)
    {
        const qint32 state = stateOfLine(first);
        if (auto it = lineTables.find(first); it != lineTables.end())
            return it->second;
        const auto it = stateLines.find(state);
        if (state == -1 ? first == firstStop : it != stateLines.end() && it->second == first)
            return tableOfState(state);
        return build(first, lineTables, state, NoRule, first);
    }

    // Builds the table of the rule that entry `at` stands for and takes its
    // place in the entry. Returns the table.
    qint32 link(qint32 at)
    {
        const qint32 table = tableOfState(lines[size_t(entries[size_t(at)].next)].next);
        entries[size_t(at)].next = table;
        entries[size_t(at)].kind = Go;
        return table;
    }

    // Builds the table of every state a run can enter (state 1, where a
    // reset puts the machine, and the next state of every rule that goes
    // on) and links every entry, so that no run changes the tables again.
    // False, with nothing built, when that would take more than `most`
    // entries.
    bool buildAll(size_t most)
    {
        std::vector<qint32> states{1};
        for (const Line &l : lines) {
            if (l.kind == Go)
                states.push_back(l.next);
        }
        std::sort(states.begin(), states.end());
        states.erase(std::unique(states.begin(), states.end()), states.end());
        if (states.size() * size_t(width) > most)
            return false;
        for (const qint32 state : states)
            tableOfState(state);
        for (size_t at = 0; at < entries.size(); ++at) {
            if (entries[at].kind == Link)
                link(qint32(at));
        }
        return true;
    }

    // The rule line behind an entry, for the observer.
    int lineOfEntry(qint32 at) const { return entryLines[size_t(at)]; }
    // The state a Go, Sweep or Link entry goes to.
    qint32 nextStateOf(const Entry &e) const
    {
        return e.kind == Link ? lines[size_t(e.next)].next : entries[size_t(e.next)].next;
    }

    quint64 revision;
    int lineCount = 0;
    int width = 0;
    std::array<quint16, 256> encode; // byte to code, NoCode for a byte without one
    std::vector<quint8> decode;      // code to byte
    std::vector<Entry> entries;
    // For each entry, the move of a Sweep entry, 0 for every other kind: the
    // sweep's scan goes on while the next cell's entry moves the same way.
    std::vector<qint8> sweepMove;
    // For each table, the codes its sweeps pass over, rightwards and
    // leftwards, when there are at most four of them (count 5: more). The
    // table's entry 0 holds the table's number here in its `write`
    // (NoSweepSet past the last number that fits).
    static constexpr quint16 NoSweepSet = 0xffff;
    std::vector<std::array<SweepSet, 2>> sweepSets;

private:
    struct Line {
        qint32 state;
        qint32 next; // the next state, for Go
        quint8 read;
        quint8 write;
        qint8 move;
        Kind kind;
    };

    // A table for `state` whose rules are the lines of that state from line
    // `first` on (none when `first` is -1), kept in `index` under `key`.
    // Entry 0 and the entries without a rule carry the state.
    template<typename Map>
    qint32 build(qint32 key, Map &index, qint32 state, Kind none, int first)
    {
        const qint32 table = qint32(entries.size());
        entries.resize(entries.size() + size_t(width), Entry{state, 0, 0, none});
        entries[size_t(table)].kind = Edge;
        entryLines.resize(entries.size(), -1);
        sweepMove.resize(entries.size(), 0);
        // Known before its own rules are filled in, so that a rule of the
        // state that stays in it is linked at once.
        index.emplace(key, table);
        int end = first;
        while (end >= 0 && end < lineCount && lines[size_t(end)].state == state)
            ++end;
        // From the bottom up, so that the first rule for a symbol wins.
        for (int i = end - 1; i >= first && i >= 0; --i) {
            const Line &l = lines[size_t(i)];
            const size_t at = size_t(table + encode[l.read]);
            Entry e{i, encode[l.write], l.move, l.kind};
            qint8 sweep = 0;
            if (l.kind == Go) {
                auto target = stateTables.find(l.next);
                if (target != stateTables.end()) {
                    e.next = target->second;
                    // A rule that writes back what it reads, moves and stays
                    // in this very table: a run of such cells is one sweep.
                    if (e.next == table && l.read == l.write && l.move != 0) {
                        e.kind = Sweep;
                        sweep = l.move;
                    }
                } else {
                    e.kind = Link;
                }
            }
            entries[at] = e;
            entryLines[at] = i;
            sweepMove[at] = sweep;
        }
        if (sweepSets.size() < NoSweepSet) {
            entries[size_t(table)].write = quint16(sweepSets.size());
            std::array<SweepSet, 2> &sets = sweepSets.emplace_back();
            for (int c = 1; c < width; ++c) {
                const qint8 m = sweepMove[size_t(table + c)];
                if (m == 0)
                    continue;
                SweepSet &set = sets[m > 0 ? 0 : 1];
                if (set.count < 4)
                    set.codes[set.count] = quint16(c);
                set.count = std::min(set.count + 1, 5);
            }
        } else {
            entries[size_t(table)].write = NoSweepSet;
        }
        return table;
    }

    std::vector<Line> lines;
    std::vector<int> entryLines;
    int firstStop = 0;
    std::unordered_map<qint32, int> stateLines;
    std::unordered_map<qint32, qint32> stateTables;
    std::unordered_map<int, qint32> lineTables;
};

namespace {

// The most entries a program's tables may have to be built whole (2 MB):
// beyond it, each machine builds the states its runs enter.
constexpr size_t MostSharedEntries = size_t(1) << 18;

} // namespace

std::shared_ptr<const SharedTables> SharedTables::build(const LineSource &program)
{
    std::bitset<256> present;
    present.set(quint8(Blank));
    std::shared_ptr<SharedTables> tables(new SharedTables);
    tables->m_program = std::make_unique<CompiledProgram>(program, present);
    if (!tables->m_program->buildAll(MostSharedEntries))
        return nullptr;
    return tables;
}

SharedTables::~SharedTables() = default;

// The watch over one run for a configuration that comes again, by Brent's
// method: one configuration is saved, and each later one is compared with
// it (by the tape's hash, the head and the table first, cell by cell when
// those agree); after `power` transitions without a match the configuration
// of the moment is saved instead and `power` doubles. Once the saved
// configuration lies in the loop and `power` has reached the loop's length,
// the first match comes exactly one loop's length after the save, so the
// length found is the least one.
struct Machine::LoopWatch {
    // The configuration right after the reset, from which the saved one and
    // the loop's start are found again: the tape blank but for the cells
    // from `startFrom` on that `startCells` holds.
    std::vector<char> startCells;
    qint32 startFrom = 0;
    qint32 startHead = 0;
    qint32 startState = 1;
    // The program's tables the watch's table numbers and codes belong to.
    quint64 revision = 0;
    // The tape's hash now.
    quint64 hash = 0;
    // The saved configuration, by its hash, head and table, and the
    // transition after which it was saved. Its tape is not kept: a match is
    // confirmed by taking the run from the reset to the save again, which
    // costs transitions only once for a proved loop (and for each of the
    // chance agreements of two hashes, practically never).
    quint64 savedHash = 0;
    qint32 savedHead = 0;
    qint32 savedTable = 0;
    quint64 savedAt = 0;
    quint64 power = 1;

    void save(quint64 at, quint64 h, qint32 head, qint32 table)
    {
        savedAt = at;
        savedHash = h;
        savedHead = head;
        savedTable = table;
        power *= 2;
    }
};

// A configuration in the codes of the watched run's tables, which the
// proof's silent machines borrow.
struct Machine::Configuration {
    std::array<quint16, TapeSize> cells;
    qint32 head;
    qint32 state;

    static Configuration of(const Machine &m)
    {
        Configuration c;
        std::copy_n(m.cells(), TapeSize, c.cells.begin());
        c.head = m.HeadPos;
        c.state = m.CurState;
        return c;
    }
    bool operator==(const Configuration &) const = default;

    void restore(Machine &m) const
    {
        std::copy_n(cells.begin(), TapeSize, m.cells());
        m.m_codesStale = false;
        m.m_codesFrom = 0;
        m.m_codesTo = TapeSize;
        m.HeadPos = head;
        m.CurState = state;
        m.Running = true;
    }
};

Machine::Configuration Machine::startConfiguration() const
{
    const CompiledProgram &p = *m_tables;
    Configuration c;
    c.cells.fill(p.encode[quint8(Blank)]);
    for (size_t i = 0; i < m_watch->startCells.size(); ++i)
        c.cells[size_t(m_watch->startFrom) + i] = p.encode[quint8(m_watch->startCells[i])];
    c.head = m_watch->startHead;
    c.state = m_watch->startState;
    return c;
}

// A silent machine for the loop proof, on the tables of `lender`'s run.
Machine::Machine(MachineHost &host, const Machine &lender)
    : m_host(host)
    , m_source(lender.m_source)
    , m_ends(lender.m_ends)
    , m_tables(lender.m_tables)
    , m_lent(true)
{
    initialise();
}

// Takes `n` transitions of a silent machine's run, which follows the watched
// run's own path and takes them without a stop.
void Machine::advance(Machine &m, quint64 n)
{
    while (n > 0 && m.Running)
        n -= m.stepMany(n);
}

Machine::Machine(MachineHost &host, const LineSource &program, TapeEnds ends)
    : m_host(host)
    , m_source(&program)
    , m_ends(ends)
{
    initialise();
}

Machine::~Machine() = default;

void Machine::initialise()
{
    Tape.fill(Blank);
    m_tapeFrom = m_tapeTo = 0;
    // The cells beyond the ends; the tape's own get their codes when a run
    // first needs them.
    std::fill_n(m_codes.begin(), CodePadding, 0);
    std::fill_n(m_codes.end() - CodePadding, CodePadding, 0);
    m_codesStale = true;
    m_codesBlank = NoCodes;
    m_codesFrom = m_codesTo = 0;
    HeadPos = 0;
    CurState = 1;
    Running = false;
    m_transitions = 0;
}

QString Machine::positionRangeMessage()
{
    // The suffix 'e is the one the last cell's number takes when read out.
    return QStringLiteral("Konum 0'dan %1'e kadar bir tamsayı olmalı!").arg(TapeSize - 1);
}

// The program's tables for the source as it is now, with the tape's codes
// made to match its bytes: after a reset, or when the program changed (the
// bytes on the tape then get codes in the new tables, so that the cells
// keep their symbols). The shared tables serve when they are for this text
// and give every byte on the tape a code; otherwise the machine's own, built
// anew when the text changed or a byte on the tape has none in them.
CompiledProgram &Machine::prepare()
{
    if (m_lent)
        return *m_tables; // its cells come in the lender's codes
    const quint64 revision = m_source->revision();
    if (!m_codesStale && m_tables && m_tables->revision == revision)
        return *m_tables;
    auto codesTape = [&](const CompiledProgram &p) {
        for (qint32 i = m_tapeFrom; i < m_tapeTo; ++i) {
            if (p.encode[quint8(Tape[size_t(i)])] == CompiledProgram::NoCode)
                return false;
        }
        return true;
    };
    // Shared tables are never changed by a run: every state a run can enter
    // has its table and every entry is linked.
    CompiledProgram *shared = m_shared ? m_shared->m_program.get() : nullptr;
    if (shared && shared->revision == revision && codesTape(*shared)) {
        m_tables = shared;
    } else if (m_compiled && m_compiled->revision == revision && codesTape(*m_compiled)) {
        m_tables = m_compiled.get();
    } else {
        // New tables, with a code for every byte on the tape.
        std::bitset<256> present;
        present.set(quint8(Blank));
        for (qint32 i = m_tapeFrom; i < m_tapeTo; ++i)
            present.set(quint8(Tape[size_t(i)]));
        m_compiled = std::make_unique<CompiledProgram>(*m_source, present);
        m_tables = m_compiled.get();
    }
    const CompiledProgram &p = *m_tables;
    quint16 *const cells = this->cells();
    const quint16 blank = p.encode[quint8(Blank)];
    // Blank everywhere but where the tape has other bytes; only the cells
    // the last runs went to can hold another code.
    if (m_codesBlank != blank) {
        std::fill_n(cells, TapeSize, blank);
        m_codesBlank = blank;
    } else if (m_codesFrom < m_codesTo) {
        std::fill(cells + m_codesFrom, cells + m_codesTo, blank);
    }
    for (qint32 i = m_tapeFrom; i < m_tapeTo; ++i)
        cells[i] = p.encode[quint8(Tape[size_t(i)])];
    m_codesFrom = m_tapeFrom;
    m_codesTo = m_tapeTo;
    m_codesStale = false;
    return *m_tables;
}

void Machine::setProgram(const LineSource &program, std::shared_ptr<const SharedTables> tables)
{
    if (&program != m_source)
        m_compiled.reset();
    m_source = &program;
    m_shared = std::move(tables);
    m_tables = nullptr;
    m_codesStale = true;
    m_watch = nullptr;
    m_watchPending = false;
}

std::pair<qint32, qint32> Machine::usedSpan() const
{
    qint32 from = m_tapeFrom;
    qint32 to = m_tapeTo;
    while (from < to && Tape[size_t(from)] == Blank)
        ++from;
    while (to > from && Tape[size_t(to - 1)] == Blank)
        --to;
    return {from, to};
}

void Machine::stop(const QString &reason)
{
    if (m_host.hearsMessages()) {
        for (const QString &line : stopReport(reason))
            m_host.appendMessage(line);
    }
    Running = false;
    m_host.machineStopped(reason);
}

void Machine::setHeadPos(qint32 pos)
{
    // A head moved by hand makes the run's configurations no longer follow
    // from the reset.
    m_watch = nullptr;
    m_watchPending = false;
    HeadPos = std::clamp(pos, 0, TapeSize - 1);
    m_host.tapeChanged();
}

void Machine::beginReset()
{
    if (m_host.hearsMessages())
        m_host.appendMessage(startedMessage());
    Running = true;
    m_host.runStarted();
    // Only the cells a run can have reached since the tape was last blank
    // need clearing.
    std::fill(Tape.begin() + m_tapeFrom, Tape.begin() + m_tapeTo, Blank);
    m_tapeFrom = m_tapeTo = 0;
    m_codesStale = true;
    m_transitions = 0;
    m_loop.reset();
    m_watch = nullptr;
    m_watchPending = false;
}

void Machine::placeInscription(qint32 position, const QByteArray &inscription)
{
    if (position < 0 || position >= TapeSize)
        throw platform::EWarning(positionRangeMessage());
    HeadPos = position;
    // Characters that would fall past the last cell have no cell to go to.
    const qsizetype room = TapeSize - position;
    const qsizetype written = std::min(inscription.size(), room);
    std::copy_n(inscription.constData(), written, Tape.begin() + position);
    m_tapeFrom = position;
    m_tapeTo = position + qint32(written);
    CurState = 1;
    // The watch begins with the first transition, from this configuration.
    m_watchPending = m_loopProof;
}

void Machine::RunProgram()
{
    beginReset();
    const qint32 pos = platform::strToInt(m_host.startPositionText());
    placeInscription(pos, m_host.startInscription());
}

void Machine::reset(qint32 position, const QByteArray &inscription)
{
    beginReset();
    placeInscription(position, inscription);
    m_host.tapeChanged();
}

void Machine::step()
{
    if (!Running) {
        RunProgram();
        m_host.tapeChanged();
        return;
    }
    run(prepare().tableOfState(CurState), 1, true);
}

void Machine::ProcessLine(int first)
{
    // A scan from any line may build tables: the machine's own ones, never
    // tables it shares.
    if (m_shared) {
        m_shared.reset();
        m_tables = nullptr;
        m_codesStale = true;
    }
    CompiledProgram &p = prepare();
    if (first < 0 || first >= p.lineCount || p.stateOfLine(first) != CurState) {
        stop(QString::number(CurState) + kMissingRule);
        return;
    }
    const qint32 table = p.tableAtLine(first);
    // A scan from another line than the state's first is a configuration
    // the reset does not determine.
    if (table != p.tableOfState(CurState)) {
        m_watch = nullptr;
        m_watchPending = false;
    }
    run(table, 1, true);
}

quint64 Machine::stepMany(quint64 limit)
{
    if (!Running || limit == 0)
        return 0;
    return run(prepare().tableOfState(CurState), limit, false);
}

void Machine::setSweeps(bool on)
{
    m_sweeps = on;
}

quint64 Machine::run(qint32 table, quint64 limit, bool refreshEach)
{
    CompiledProgram &p = *m_tables;
    if (m_watchPending) {
        m_watchPending = false;
        if (m_transitions == 0) {
            if (!m_watchStore)
                m_watchStore = std::make_unique<LoopWatch>();
            m_watch = m_watchStore.get();
            LoopWatch &w = *m_watch;
            w.startFrom = m_tapeFrom;
            w.startCells.assign(Tape.begin() + m_tapeFrom, Tape.begin() + m_tapeTo);
            w.startHead = HeadPos;
            w.startState = CurState;
            w.revision = p.revision;
            // The hashes of one run are only compared with each other, and
            // each is this one plus the changes of the writes since: any
            // start will do.
            w.hash = 0;
            w.save(0, w.hash, HeadPos, table);
            w.power = 1;
        }
    }
    if (m_watch && m_watch->revision != p.revision)
        m_watch = nullptr; // the program changed under the run
    // A window's single steps and an observed run take one transition at a
    // time, an observer of lean transitions the fast loop without sweeps;
    // every other run the fast loop, with or without sweeps.
    if (refreshEach || (m_observer && !m_observer->leanTransitions()))
        return m_watch ? run<Path::Single, true>(table, limit, refreshEach)
                       : run<Path::Single, false>(table, limit, refreshEach);
    if (m_observer)
        return m_watch ? run<Path::Observed, true>(table, limit, false) : run<Path::Observed, false>(table, limit, false);
    if (!m_sweeps)
        return m_watch ? run<Path::Steps, true>(table, limit, false) : run<Path::Steps, false>(table, limit, false);
    return m_watch ? run<Path::Sweeps, true>(table, limit, false) : run<Path::Sweeps, false>(table, limit, false);
}

// The interpreter's loop: every transition of every kind of run goes through
// here. The head lives in a local while it runs, and the state is the table
// it is in; both, and the tape's bytes the run may have changed, are written
// back before the host is told anything.
//
// The fast part takes only Go entries (and, on the Sweeps path, whole
// sweeps): write the code, move, go to the next table, count. Everything
// else is one rare slow path, reached because the entry is of another kind:
// a rule to link, a halt, a bad next state, a missing rule, and the cell
// code 0 beyond either end of the tape, where a move off the tape lands.
// The step limit (and the next save of the loop watch) bounds the fast part
// by a count given once per chunk. The Single path takes every transition
// through the slow path, for an observer of whole transitions and the
// window's steps; the Observed path is the fast part without sweeps that
// hands each transition to an observer of lean ones.
template<Machine::Path path, bool Watched>
quint64 Machine::run(qint32 startTable, quint64 limit, bool refreshEach)
{
    // The head and the table as full-width integers: they index memory at
    // every step.
    qint64 table = startTable;
    using Entry = CompiledProgram::Entry;
    CompiledProgram &p = *m_tables;
    quint16 *const cells = this->cells();
    const quint8 *const decode = p.decode.data();
    const Entry *entries = p.entries.data();
    const qint8 *sweepMove = p.sweepMove.data();
    const bool holdAtEnds = m_ends == TapeEnds::Hold;
    qint64 head = HeadPos;
    qint64 prev = table; // the table of the last transition taken
    quint64 done = 0;
    quint64 synced = 0;
    qint64 syncedHead = head;
    const quint64 base = m_transitions;
    LoopWatch *const watch = Watched ? m_watch : nullptr;
    const quint64 *const weight = hashWeights().data();
    quint64 hash = Watched ? watch->hash : 0;
    // The watch's figures that every transition compares with, in locals, so
    // that they stay in registers.
    quint64 savedHash = Watched ? watch->savedHash : 0;
    quint64 saveAfter = Watched ? watch->savedAt + watch->power - base : 0; // in `done`
    // The transition handed to an observer of lean transitions.
    Transition lean;

    // Brings the machine's fields up to date: the head, the state of
    // `stateTable`, the count, and the bytes of the cells the transitions
    // since the last time can have reached.
    auto sync = [&](qint64 stateTable) {
        const quint64 moved = done - synced;
        if (moved > 0) {
            const qint64 reach = qint64(std::min<quint64>(moved, TapeSize));
            const qint64 lo = std::max<qint64>(0, syncedHead - reach);
            const qint64 hi = std::min<qint64>(TapeSize - 1, syncedHead + reach);
            for (qint64 i = lo; i <= hi; ++i)
                Tape[size_t(i)] = char(decode[cells[i]]);
            touched(qint32(lo), qint32(hi + 1));
        }
        HeadPos = qint32(head);
        CurState = entries[stateTable].next; // entry 0 carries the table's state
        m_transitions += moved;
        synced = done;
        syncedHead = head;
        if constexpr (Watched)
            watch->hash = hash;
    };
    // The configuration after the transition just taken against the saved
    // one; true when a loop is proved and the run stopped.
    auto matches = [&] {
        if (hash != savedHash || head != watch->savedHead || table != watch->savedTable)
            return false;
        sync(table);
        if (proveLoop(base + done, qint32(head), qint32(table)))
            return true;
        // The proof's machines run on these tables; should one have built a
        // table, the entries may have moved.
        entries = p.entries.data();
        sweepMove = p.sweepMove.data();
        return false;
    };

    for (;;) {
        if constexpr (path != Path::Single) {
            const quint64 end = Watched ? std::min(limit, saveAfter) : limit;
            while (done < end) {
                const quint16 code = cells[head];
                const Entry e = entries[table + code];
                if (e.kind > CompiledProgram::Sweep) [[unlikely]]
                    break;
                if (path == Path::Sweeps && e.kind == CompiledProgram::Sweep) {
                    // A sweep: every cell from the head on whose entry in
                    // this table is a sweep the same way is passed over in
                    // one, as many transitions as cells, up to the count.
                    const qint8 d = e.move;
                    const qint8 *const pass = sweepMove + table;
                    const quint64 most = end - done;
                    qint64 h = head + d;
                    quint64 k = 1;
                    // The first cells one by one (most sweeps are short),
                    // the rest of a long one eight at a time.
                    const quint64 first = std::min<quint64>(most, 8);
                    while (k < first && pass[cells[h]] == d) {
                        h += d;
                        ++k;
                    }
                    if (k == first && k < most) [[unlikely]] {
                        const quint16 setNo = entries[table].write;
                        const SweepSet *set =
                            setNo == CompiledProgram::NoSweepSet ? nullptr : &p.sweepSets[setNo][d > 0 ? 0 : 1];
                        if (set && set->count <= 4) {
                            const quint64 more = countRun(cells, h, d, most - k, *set);
                            k += more;
                            h += qint64(more) * d;
                        } else {
                            while (k < most && pass[cells[h]] == d) {
                                h += d;
                                ++k;
                            }
                        }
                    }
                    if constexpr (Watched) {
                        // The saved configuration may lie within the sweep.
                        if (hash == savedHash && table == watch->savedTable) {
                            const qint64 off = qint64(watch->savedHead - head) * d;
                            if (off >= 1 && quint64(off) <= k) {
                                k = quint64(off);
                                h = watch->savedHead;
                            }
                        }
                    }
                    head = h;
                    done += k;
                    prev = table;
                    if constexpr (Watched) {
                        if (quint32(head) < quint32(TapeSize) && matches())
                            return done;
                    }
                    continue;
                }
                if constexpr (path == Path::Observed) {
                    lean.head = qint32(head);
                    lean.state = entries[table].next; // entry 0 carries the table's state
                    lean.read = char(decode[code]);
                    lean.written = char(decode[e.write]);
                    lean.move = Move(e.move);
                }
                cells[head] = e.write;
                if constexpr (Watched)
                    hash += (quint64(e.write) - quint64(code)) * weight[head];
                // Branches rather than an addition: the move is mostly well
                // predicted, and the next cell is then read before the entry
                // arrives. (The empty statements keep the compiler from
                // turning the branches back into arithmetic.)
                if (e.move > 0) {
                    ++head;
                    keepBranch();
                } else if (e.move < 0) {
                    --head;
                    keepBranch();
                }
                prev = table;
                table = e.next;
                ++done;
                if constexpr (path == Path::Observed) {
                    lean.step = base + done;
                    m_observer->transitionTaken(lean);
                }
                if constexpr (Watched) {
                    if (hash == savedHash) [[unlikely]] {
                        if (matches())
                            return done;
                    }
                }
            }
            if (quint32(head) >= quint32(TapeSize)) [[unlikely]] {
                // The last transition moved off the tape: the head stays on
                // the end cell. The full edition stops there, after the
                // transition but before its next state is shown; the
                // reduced one goes on.
                head = std::clamp<qint64>(head, 0, TapeSize - 1);
                if (!holdAtEnds) {
                    sync(prev);
                    stop(kTapeEnd);
                    sync(table);
                    m_host.tapeChanged();
                    return done;
                }
                if constexpr (Watched) {
                    if (matches())
                        return done;
                }
            }
        }
        if (done >= limit)
            break;
        if constexpr (Watched) {
            if (done == saveAfter) {
                watch->save(base + done, hash, qint32(head), qint32(table));
                savedHash = hash;
                saveAfter = done + watch->power;
                continue;
            }
        }

        // The slow path: one whole transition, every case looked at.
        const qint64 at = table + cells[head];
        const Entry e = entries[at];
        if (e.kind >= CompiledProgram::NoRule) [[unlikely]] {
            sync(table);
            stop(e.kind == CompiledProgram::NotFound ? kNotFound : QString::number(e.next) + kMissingRule);
            return done;
        }
        const qint32 from = qint32(head);
        const quint16 code = cells[head];
        cells[head] = e.write;
        ++done;
        if constexpr (Watched)
            hash += (quint64(e.write) - quint64(code)) * weight[head];
        // Branches rather than an addition (moveHead): in most programs the
        // move is well predicted, and the next cell is then read before the
        // entry arrives.
        const HeadMove moved = moveHead(qint32(head), Move(e.move), TapeSize);
        head = moved.position;
        if constexpr (path == Path::Single || path == Path::Observed) {
            if (m_observer)
                observe(p, qint32(at), from, char(decode[code]), base + done);
        }
        const bool offTape = moved.offTape && !holdAtEnds;
        if (offTape) [[unlikely]] {
            // The stop does not end the transition: the next state is still
            // taken, and a halting rule reports its own stop after this one.
            sync(table);
            stop(kTapeEnd);
        }
        prev = table;
        if (e.kind == CompiledProgram::Go || e.kind == CompiledProgram::Sweep) [[likely]] {
            table = e.next;
        } else if (e.kind == CompiledProgram::Link) {
            table = p.link(qint32(at));
            entries = p.entries.data();
            sweepMove = p.sweepMove.data();
        } else {
            sync(table);
            if (e.kind == CompiledProgram::Halt) {
                stop(kHalted);
                return done;
            }
            // The write and the move stand; the state stays as it was.
            const std::string_view field = nextStateField(m_source->line(e.next));
            throw platform::EConvertError(platform::notAnIntegerMessage(
                platform::fromCodePage(field.data(), qsizetype(field.size()))));
        }
        if (refreshEach || offTape) [[unlikely]] {
            sync(table);
            m_host.tapeChanged();
        }
        if (offTape)
            return done;
        if constexpr (Watched) {
            if (matches())
                return done;
        }
    }
    sync(table);
    return done;
}

bool Machine::proveLoop(quint64 now, qint32 head, qint32 table)
{
    LoopWatch &w = *m_watch;
    if (head != w.savedHead || table != w.savedTable)
        return false;
    // The saved configuration again, cell by cell against this one.
    SilentHost host;
    Machine saved(host, *this);
    startConfiguration().restore(saved);
    advance(saved, w.savedAt);
    if (!saved.Running || Configuration::of(saved) != Configuration::of(*this))
        return false; // the hashes agree by chance
    const quint64 length = now - w.savedAt;
    m_loop = Loop{loopStart(length), length};
    m_watch = nullptr;
    stop(kLoop);
    return true;
}

// The loop's start, by a second pass from the reset: one machine from the
// reset and one `length` transitions ahead go on side by side until their
// configurations agree. Once they agree they always do, so the pass goes in
// chunks that double in size, and the chunk in which they come to agree is
// searched by halves from the configurations saved at its beginning.
quint64 Machine::loopStart(quint64 length) const
{
    using Config = Configuration;
    SilentHost host;
    Machine a(host, *this);
    Machine b(host, *this);
    auto same = [](const Machine &x, const Machine &y) {
        return x.HeadPos == y.HeadPos && x.CurState == y.CurState
            && std::equal(x.cells(), x.cells() + TapeSize, y.cells());
    };
    const Config start = startConfiguration();
    start.restore(a);
    start.restore(b);
    advance(b, length);
    if (same(a, b))
        return 0;
    quint64 at = 0;
    quint64 chunk = 1;
    for (;;) {
        Config fromA = Config::of(a);
        Config fromB = Config::of(b);
        advance(a, chunk);
        advance(b, chunk);
        if (!a.Running || !b.Running)
            return at; // not reached: the path from the reset to the loop and the loop take no stop
        if (!same(a, b)) {
            at += chunk;
            chunk = std::min<quint64>(chunk * 2, quint64(1) << 16);
            continue;
        }
        // Unequal after `at`, equal after `at + chunk`.
        quint64 lo = at;
        quint64 hi = at + chunk;
        while (hi - lo > 1) {
            const quint64 mid = lo + (hi - lo) / 2;
            fromA.restore(a);
            fromB.restore(b);
            advance(a, mid - lo);
            advance(b, mid - lo);
            if (same(a, b)) {
                hi = mid;
            } else {
                lo = mid;
                fromA = Config::of(a);
                fromB = Config::of(b);
            }
        }
        return hi;
    }
}

// Hands the transition just taken through entry `at` to the observer.
void Machine::observe(const CompiledProgram &p, qint32 at, qint32 from, char read, quint64 step)
{
    const CompiledProgram::Entry &e = p.entries[size_t(at)];
    Transition t;
    t.step = step;
    t.line = p.lineOfEntry(at);
    t.state = p.stateOfLine(t.line);
    t.head = from;
    t.read = read;
    t.written = char(p.decode[e.write]);
    t.move = Move(e.move);
    const std::string_view line = m_source->line(t.line);
    t.nextField = nextStateField(line);
    switch (e.kind) {
    case CompiledProgram::Go:
    case CompiledProgram::Sweep:
    case CompiledProgram::Link:
        t.next = Next::Go;
        t.nextState = p.nextStateOf(e);
        break;
    case CompiledProgram::Halt:
        t.next = Next::Halt;
        break;
    default:
        t.next = Next::NotANumber;
        break;
    }
    m_observer->transitionTaken(t);
}

} // namespace machine
