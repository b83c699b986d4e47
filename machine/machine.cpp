#include "machine.h"

#include "ruleline.h"
#include "messages.h"

#include "platform/codepage.h"
#include "platform/conversions.h"
#include "platform/errors.h"

#include <algorithm>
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

quint64 tapeHash(const std::array<char, TapeSize> &tape)
{
    const auto &w = hashWeights();
    quint64 h = 0;
    for (int i = 0; i < TapeSize; ++i)
        h += quint64(quint8(tape[size_t(i)])) * w[size_t(i)];
    return h;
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
// The symbols that some line reads are renumbered 1, 2, ... in the order of
// their codes (up to 256 of them); class 0 stands for every symbol that no
// line reads. A table has one entry per class and serves one state: the
// entry for a class holds what the first rule of the state's block that
// reads that symbol does (the symbol it writes, its move, and where the next
// state's table starts), or why there is no such rule. One step is therefore
// a look-up of the cell's class and one load of an eight-byte entry, and a
// program with a thousand states in use keeps its tables within a few tens
// of kilobytes.
//
// A state's table is built the first time a run enters it, so a long program
// costs nothing for the states a run never reaches; an entry whose next
// state has no table yet is linked when its rule is first taken.
class CompiledProgram {
public:
    enum Kind : quint8 {
        Go,       // write, move, go on in the table at `next`
        Link,     // the same, but the next state's table is not built yet; `next` is the rule's line
        Halt,     // write, move, stop with "normal sonlanma."
        BadNext,  // write, move, fail on the next-state field of line `next`
        NoRule,   // the state's block has no rule for the symbol; `next` is the state
        NotFound, // the search for the state runs past the last line; `next` is the state
    };

    struct Entry {
        qint32 next;
        quint8 write;
        qint8 move; // -1, 0 or 1
        Kind kind;
        quint8 unused = 0;
    };
    static_assert(sizeof(Entry) == 8);

    CompiledProgram(const LineSource &source)
        : revision(source.revision())
    {
        const int n = source.lineCount();
        lines.resize(size_t(n));
        firstStop = n;
        bool read[256] = {};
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
            read[l.read] = true;
        }
        lineCount = n;
        for (int c = 0; c < 256; ++c)
            symbolClass[size_t(c)] = read[c] ? quint16(width++) : 0;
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

    // The rule line behind an entry, for the observer.
    int lineOfEntry(qint32 at) const { return entryLines[size_t(at)]; }
    // The state a Go or Link entry goes to.
    qint32 nextStateOf(const Entry &e) const
    {
        return e.kind == Link ? lines[size_t(e.next)].next : entries[size_t(e.next)].next;
    }

    quint64 revision;
    int lineCount = 0;
    std::array<quint16, 256> symbolClass;
    std::vector<Entry> entries;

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
    // Class 0, which no rule reads, carries the state, as do all entries
    // without a rule.
    template<typename Map>
    qint32 build(qint32 key, Map &index, qint32 state, Kind none, int first)
    {
        const qint32 table = qint32(entries.size());
        entries.resize(entries.size() + size_t(width), Entry{state, 0, 0, none});
        entryLines.resize(entries.size(), -1);
        // Known before its own rules are filled in, so that a rule of the
        // state that stays in it is linked at once.
        index.emplace(key, table);
        int end = first;
        while (end >= 0 && end < lineCount && lines[size_t(end)].state == state)
            ++end;
        // From the bottom up, so that the first rule for a symbol wins.
        for (int i = end - 1; i >= first && i >= 0; --i) {
            const Line &l = lines[size_t(i)];
            Entry e{i, l.write, l.move, l.kind};
            if (l.kind == Go) {
                auto target = stateTables.find(l.next);
                if (target != stateTables.end())
                    e.next = target->second;
                else
                    e.kind = Link;
            }
            entries[size_t(table + symbolClass[l.read])] = e;
            entryLines[size_t(table + symbolClass[l.read])] = i;
        }
        return table;
    }

    std::vector<Line> lines;
    std::vector<int> entryLines;
    int width = 1;
    int firstStop = 0;
    std::unordered_map<qint32, int> stateLines;
    std::unordered_map<qint32, qint32> stateTables;
    std::unordered_map<int, qint32> lineTables;
};

// The watch over one run for a configuration that comes again, by Brent's
// method: one configuration is saved, and each later one is compared with
// it (by the tape's hash, the head and the table first, cell by cell when
// those agree); after `power` transitions without a match the configuration
// of the moment is saved instead and `power` doubles. Once the saved
// configuration lies in the loop and `power` has reached the loop's length,
// the first match comes exactly one loop's length after the save, so the
// length found is the least one.
struct Machine::LoopWatch {
    // The configuration right after the reset, for the second pass that
    // finds where the loop starts.
    std::array<char, TapeSize> startTape;
    qint32 startHead = 0;
    qint32 startState = 1;
    // The program's tables the watch's table numbers belong to.
    quint64 revision = 0;
    // The tape's hash now.
    quint64 hash = 0;
    // The saved configuration and the transition after which it was saved.
    std::array<char, TapeSize> savedTape;
    quint64 savedHash = 0;
    qint32 savedHead = 0;
    qint32 savedTable = 0;
    quint64 savedAt = 0;
    quint64 power = 1;

    void save(quint64 at, quint64 h, qint32 head, qint32 table, const std::array<char, TapeSize> &tape)
    {
        savedAt = at;
        savedHash = h;
        savedHead = head;
        savedTable = table;
        savedTape = tape;
        power *= 2;
    }
};

Machine::Machine(MachineHost &host, const LineSource &program, TapeEnds ends)
    : m_host(host)
    , m_source(program)
    , m_ends(ends)
{
    initialise();
}

Machine::~Machine() = default;

void Machine::initialise()
{
    Tape.fill(Blank);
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

CompiledProgram &Machine::compiled()
{
    if (!m_compiled || m_compiled->revision != m_source.revision())
        m_compiled = std::make_unique<CompiledProgram>(m_source);
    return *m_compiled;
}

void Machine::stop(const QString &reason)
{
    for (const QString &line : stopReport(reason))
        m_host.appendMessage(line);
    Running = false;
    m_host.machineStopped(reason);
}

void Machine::setHeadPos(qint32 pos)
{
    // A head moved by hand makes the run's configurations no longer follow
    // from the reset.
    m_watch.reset();
    HeadPos = std::clamp(pos, 0, TapeSize - 1);
    m_host.tapeChanged();
}

void Machine::beginReset()
{
    m_host.appendMessage(startedMessage());
    Running = true;
    m_host.runStarted();
    Tape.fill(Blank);
    m_transitions = 0;
    m_loop.reset();
    m_watch.reset();
}

void Machine::placeInscription(qint32 position, const QByteArray &inscription)
{
    if (position < 0 || position >= TapeSize)
        throw platform::EWarning(positionRangeMessage());
    HeadPos = position;
    // Characters that would fall past the last cell have no cell to go to.
    const qsizetype room = TapeSize - position;
    std::copy_n(inscription.constData(), std::min(inscription.size(), room), Tape.begin() + position);
    CurState = 1;
    if (m_loopProof) {
        m_watch = std::make_unique<LoopWatch>();
        LoopWatch &w = *m_watch;
        w.startTape = Tape;
        w.startHead = HeadPos;
        w.startState = CurState;
        CompiledProgram &p = compiled();
        w.revision = p.revision;
        w.hash = tapeHash(Tape);
        w.power = 1;
        w.savedAt = 0;
        w.savedHash = w.hash;
        w.savedHead = HeadPos;
        w.savedTable = p.tableOfState(CurState);
        w.savedTape = Tape;
    }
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
    run(compiled().tableOfState(CurState), 1, true);
}

void Machine::ProcessLine(int first)
{
    CompiledProgram &p = compiled();
    if (first < 0 || first >= p.lineCount || p.stateOfLine(first) != CurState) {
        stop(QString::number(CurState) + kMissingRule);
        return;
    }
    const qint32 table = p.tableAtLine(first);
    // A scan from another line than the state's first is a configuration
    // the reset does not determine.
    if (table != p.tableOfState(CurState))
        m_watch.reset();
    run(table, 1, true);
}

quint64 Machine::stepMany(quint64 limit)
{
    if (!Running || limit == 0)
        return 0;
    return run(compiled().tableOfState(CurState), limit, false);
}

quint64 Machine::run(qint32 table, quint64 limit, bool refreshEach)
{
    if (m_watch && m_watch->revision != m_compiled->revision)
        m_watch.reset(); // the program changed under the run
    if (m_watch)
        return m_observer ? run<true, true>(table, limit, refreshEach) : run<false, true>(table, limit, refreshEach);
    return m_observer ? run<true, false>(table, limit, refreshEach) : run<false, false>(table, limit, refreshEach);
}

// The interpreter's loop: every transition of every kind of run goes through
// here. The head lives in a local while it runs, and the state is the table
// it is in; both are written back before the host is told anything. The
// watched loop (Observed) is a second copy of the same code, so that the
// unwatched one carries no test for an observer; so is the loop watch
// (Watched), which keeps the tape's hash up to date.
template<bool Observed, bool Watched>
quint64 Machine::run(qint32 table, quint64 limit, bool refreshEach)
{
    using Entry = CompiledProgram::Entry;
    CompiledProgram &p = *m_compiled;
    unsigned char *const tape = reinterpret_cast<unsigned char *>(Tape.data());
    const quint16 *const symbolClass = p.symbolClass.data();
    const Entry *entries = p.entries.data();
    const bool holdAtEnds = m_ends == TapeEnds::Hold;
    qint32 head = HeadPos;
    quint64 done = 0;
    quint64 synced = 0;
    const quint64 base = m_transitions;
    LoopWatch *const watch = Watched ? m_watch.get() : nullptr;
    const quint64 *const weight = hashWeights().data();
    quint64 hash = Watched ? watch->hash : 0;
    // The watch's figures that every transition compares with, in locals:
    // the tape is bytes, which may alias anything, so members would be read
    // again after every write.
    quint64 savedHash = Watched ? watch->savedHash : 0;
    quint64 saveAfter = Watched ? watch->savedAt + watch->power - base : 0; // in `done`
    auto sync = [&] {
        HeadPos = head;
        CurState = entries[table].next; // class 0 carries the table's state
        m_transitions += done - synced;
        synced = done;
        if constexpr (Watched)
            watch->hash = hash;
    };

    while (done < limit) {
        const qint32 at = table + symbolClass[tape[head]];
        const Entry e = entries[at];
        if (e.kind >= CompiledProgram::NoRule) [[unlikely]] {
            sync();
            stop(e.kind == CompiledProgram::NotFound ? kNotFound : QString::number(e.next) + kMissingRule);
            return done;
        }
        [[maybe_unused]] const qint32 from = head;
        [[maybe_unused]] const char read = char(tape[head]);
        tape[head] = e.write;
        ++done;
        if constexpr (Watched)
            hash += (quint64(e.write) - quint64(quint8(read))) * weight[from];
        // Branches rather than an addition (moveHead): in most programs the
        // move is well predicted, and the next cell is then read before the
        // entry arrives.
        const HeadMove moved = moveHead(head, Move(e.move), TapeSize);
        head = moved.position;
        if constexpr (Observed)
            observe(p, at, from, read, m_transitions + done - synced);
        const bool offTape = moved.offTape && !holdAtEnds;
        if (offTape) [[unlikely]] {
            // The stop does not end the transition: the next state is still
            // taken, and a halting rule reports its own stop after this one.
            sync();
            stop(kTapeEnd);
        }
        if (e.kind == CompiledProgram::Go) [[likely]] {
            table = e.next;
        } else if (e.kind == CompiledProgram::Link) {
            table = p.link(at);
            entries = p.entries.data();
        } else {
            sync();
            if (e.kind == CompiledProgram::Halt) {
                stop(kHalted);
                return done;
            }
            // The write and the move stand; the state stays as it was.
            const std::string_view field = nextStateField(m_source.line(e.next));
            throw platform::EConvertError(platform::notAnIntegerMessage(
                platform::fromCodePage(field.data(), qsizetype(field.size()))));
        }
        if (refreshEach || offTape) [[unlikely]] {
            sync();
            m_host.tapeChanged();
        }
        if (offTape)
            return done;
        if constexpr (Watched) {
            if (hash == savedHash) [[unlikely]] {
                if (head == watch->savedHead && table == watch->savedTable) {
                    sync();
                    if (proveLoop(base + done, head, table))
                        return done;
                }
            }
            if (done == saveAfter) [[unlikely]] {
                watch->save(base + done, hash, head, table, Tape);
                savedHash = hash;
                saveAfter = done + watch->power;
            }
        }
    }
    sync();
    return done;
}

bool Machine::proveLoop(quint64 now, qint32 head, qint32 table)
{
    LoopWatch &w = *m_watch;
    if (head != w.savedHead || table != w.savedTable || Tape != w.savedTape)
        return false; // the hashes agree by chance
    const quint64 length = now - w.savedAt;
    m_loop = Loop{loopStart(length), length};
    m_watch.reset();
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
    struct Config {
        std::array<char, TapeSize> tape;
        qint32 head;
        qint32 state;
    };
    SilentHost host;
    Machine a(host, m_source, m_ends);
    Machine b(host, m_source, m_ends);
    auto restore = [](Machine &m, const Config &c) {
        m.Tape = c.tape;
        m.HeadPos = c.head;
        m.CurState = c.state;
        m.Running = true;
    };
    auto config = [](const Machine &m) { return Config{m.Tape, m.HeadPos, m.CurState}; };
    auto same = [](const Machine &x, const Machine &y) {
        return x.HeadPos == y.HeadPos && x.CurState == y.CurState && x.Tape == y.Tape;
    };
    // Both follow the watched run's own path, which takes every one of these
    // transitions without a stop.
    auto advance = [](Machine &m, quint64 n) {
        while (n > 0 && m.Running)
            n -= m.stepMany(n);
    };
    const Config start{m_watch->startTape, m_watch->startHead, m_watch->startState};
    restore(a, start);
    restore(b, start);
    advance(b, length);
    if (same(a, b))
        return 0;
    quint64 at = 0;
    quint64 chunk = 1;
    for (;;) {
        Config fromA = config(a);
        Config fromB = config(b);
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
            restore(a, fromA);
            restore(b, fromB);
            advance(a, mid - lo);
            advance(b, mid - lo);
            if (same(a, b)) {
                hi = mid;
            } else {
                lo = mid;
                fromA = config(a);
                fromB = config(b);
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
    t.written = char(e.write);
    t.move = Move(e.move);
    const std::string_view line = m_source.line(t.line);
    t.nextField = nextStateField(line);
    switch (e.kind) {
    case CompiledProgram::Go:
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
