#include "machine.h"

#include "ruleline.h"
#include "runcontrol.h"

#include "platform/codepage.h"
#include "platform/conversions.h"
#include "platform/errors.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace machine {

namespace {

// The stop reasons, made once for the interpreter's loop.
const QString kNotFound = stateNotFoundReason();
const QString kMissingRule = missingRuleSuffix();
const QString kTapeEnd = tapeEndReason();
const QString kHalted = haltedReason();

} // namespace

// The program as the interpreter sees it. For every line: its state and its
// fields. For every block (a run of consecutive lines of one state, starting
// where the line-by-line search would start the rule scan): a table from the
// symbol under the head to the first line of the run that reads it. A table
// is built the first time its block is entered, so a long program costs
// nothing for the states a run never reaches.
class CompiledProgram {
public:
    enum Kind : quint8 { Go, Halt, BadNext };
    static constexpr int NoBlock = -1;

    struct Line {
        qint32 state;
        quint8 read;
        quint8 write;
        qint8 move;
        Kind kind;
        qint32 next;      // the next state, for Go
        qint32 nextBlock; // the block the next state's scan starts in
        const qint32 *nextTable = nullptr; // its table, once built
    };

    struct Block {
        int first;
        int end;
        std::unique_ptr<qint32[]> table; // 256 line indices, -1 for none
    };

    CompiledProgram(const LineSource &source)
        : revision(source.revision())
    {
        const int n = source.lineCount();
        lines.resize(size_t(n));
        int firstStop = n;
        for (int i = 0; i < n; ++i) {
            const std::string_view text = source.line(i);
            Line &l = lines[size_t(i)];
            l.state = LineState(text);
            l.read = quint8(fieldAt(text, 5));
            l.write = quint8(fieldAt(text, 7));
            const char move = fieldAt(text, 9);
            l.move = move == '<' ? -1 : move == '>' ? 1 : 0;
            const std::string_view next = nextStateField(text);
            if (isHaltingWord(next)) {
                l.kind = Halt;
                l.next = 0;
            } else if (auto v = platform::tryStrToInt(next)) {
                l.kind = Go;
                l.next = *v;
            } else {
                l.kind = BadNext;
                l.next = 0;
            }
            if (l.state == -1 && firstStop == n)
                firstStop = i;
        }
        lineCount = n;
        // The search for a state's block stops at its first line or at the
        // first line without a state number, whichever comes first.
        for (int i = 0; i < firstStop; ++i) {
            const qint32 s = lines[size_t(i)].state;
            if (!stateBlocks.count(s))
                stateBlocks.emplace(s, addBlock(i));
        }
        if (firstStop < n) {
            // State -1 scans the lines from there on. Any other state not met
            // before that line stops at it, and its scan finds no rule there.
            minusOneBlock = addBlock(firstStop);
            blocks.push_back(Block{firstStop, firstStop, nullptr});
            stopBlock = qint32(blocks.size() - 1);
        }
        for (Line &l : lines)
            l.nextBlock = l.kind == Go ? blockOfState(l.next) : NoBlock;
    }

    // The block in which the rule scan for `state` starts, or NoBlock when
    // the search runs past the last line.
    qint32 blockOfState(qint32 state) const
    {
        if (state == -1)
            return minusOneBlock;
        auto it = stateBlocks.find(state);
        return it != stateBlocks.end() ? it->second : stopBlock;
    }

    // The block whose scan starts at line `first` for the state of that line.
    qint32 blockAtLine(int first)
    {
        auto it = lineBlocks.find(first);
        return it != lineBlocks.end() ? it->second : addBlock(first);
    }

    const qint32 *table(qint32 block)
    {
        if (block == NoBlock)
            return nullptr;
        Block &b = blocks[size_t(block)];
        if (!b.table) {
            b.table = std::make_unique<qint32[]>(256);
            std::fill_n(b.table.get(), 256, -1);
            for (int i = b.end - 1; i >= b.first; --i)
                b.table[lines[size_t(i)].read] = i;
        }
        return b.table.get();
    }

    quint64 revision;
    int lineCount = 0;
    std::vector<Line> lines;

private:
    qint32 addBlock(int first)
    {
        // A scan never runs past the last line; past it, the state's block
        // simply has no rule for the symbol.
        const qint32 s = first < lineCount ? lines[size_t(first)].state : -1;
        int end = first;
        while (end < lineCount && lines[size_t(end)].state == s)
            ++end;
        blocks.push_back(Block{first, end, nullptr});
        const qint32 id = qint32(blocks.size() - 1);
        lineBlocks.emplace(first, id);
        return id;
    }

    std::vector<Block> blocks;
    std::unordered_map<qint32, qint32> stateBlocks;
    std::unordered_map<int, qint32> lineBlocks;
    qint32 minusOneBlock = NoBlock;
    qint32 stopBlock = NoBlock;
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
    Transitions = 0;
}

QString Machine::positionRangeMessage()
{
    return QStringLiteral("Konum 0'dan 4095'e kadar bir tamsayı olmalı!");
}

CompiledProgram &Machine::compiled()
{
    if (!m_compiled || m_compiled->revision != m_source.revision())
        m_compiled = std::make_unique<CompiledProgram>(m_source);
    return *m_compiled;
}

void Machine::Stop(const QString &reason)
{
    for (const QString &line : stopReport(reason))
        m_host.appendMessage(line);
    Running = false;
    m_host.machineStopped(reason);
}

void Machine::setHeadPos(qint32 pos)
{
    HeadPos = std::clamp(pos, 0, TapeSize - 1);
    m_host.tapeChanged();
}

void Machine::RunProgram()
{
    m_host.appendMessage(startedMessage());
    Running = true;
    m_host.runStarted();
    Tape.fill(Blank);
    Transitions = 0;
    const qint32 pos = platform::strToInt(m_host.startPositionText());
    if (pos < 0 || pos >= TapeSize)
        throw platform::EWarning(positionRangeMessage());
    HeadPos = pos;
    // Characters that would fall past the last cell have no cell to go to.
    const QByteArray inscription = m_host.startInscription();
    const qsizetype room = TapeSize - pos;
    std::copy_n(inscription.constData(), std::min(inscription.size(), room), Tape.begin() + pos);
    CurState = 1;
}

void Machine::Step()
{
    if (!Running) {
        RunProgram();
        m_host.tapeChanged();
        return;
    }
    CompiledProgram &p = compiled();
    const qint32 block = p.blockOfState(CurState);
    if (block == CompiledProgram::NoBlock) {
        stop(kNotFound);
        return;
    }
    run(block, 1, true);
}

void Machine::ProcessLine(int first)
{
    CompiledProgram &p = compiled();
    const qint32 state = first >= 0 && first < p.lineCount ? p.lines[size_t(first)].state : -1;
    if (state != CurState || first < 0 || first >= p.lineCount) {
        stop(QString::number(CurState) + kMissingRule);
        return;
    }
    run(p.blockAtLine(first), 1, true);
}

quint64 Machine::StepMany(quint64 limit)
{
    if (!Running || limit == 0)
        return 0;
    CompiledProgram &p = compiled();
    const qint32 block = p.blockOfState(CurState);
    if (block == CompiledProgram::NoBlock) {
        stop(kNotFound);
        return 0;
    }
    return run(block, limit, false);
}

// The interpreter's loop: every transition of every kind of run goes through
// here. The head and the state live in locals while it runs, and are written
// back before the host is told anything.
quint64 Machine::run(qint32 block, quint64 limit, bool refreshEach)
{
    CompiledProgram &p = *m_compiled;
    unsigned char *const tape = reinterpret_cast<unsigned char *>(Tape.data());
    const bool holdAtEnds = m_ends == TapeEnds::Hold;
    qint32 head = HeadPos;
    qint32 state = CurState;
    const qint32 *table = p.table(block);
    quint64 taken = 0;
    auto sync = [&] {
        HeadPos = head;
        CurState = state;
        Transitions += taken;
        taken = 0;
    };
    quint64 done = 0;

    while (done < limit) {
        if (!table) {
            sync();
            stop(kNotFound);
            return done;
        }
        const qint32 r = table[tape[head]];
        if (r < 0) {
            sync();
            stop(QString::number(state) + kMissingRule);
            return done;
        }
        CompiledProgram::Line &line = p.lines[size_t(r)];
        tape[head] = line.write;
        ++taken;
        ++done;
        bool offTape = false;
        if (line.move < 0) {
            if (head > 0)
                --head;
            else
                offTape = !holdAtEnds;
        } else if (line.move > 0) {
            if (head < TapeSize - 1)
                ++head;
            else
                offTape = !holdAtEnds;
        }
        if (offTape) [[unlikely]] {
            // The stop does not end the transition: the next state is still
            // taken, and a halting rule reports its own stop after this one.
            sync();
            stop(kTapeEnd);
        }
        if (line.kind != CompiledProgram::Go) [[unlikely]] {
            sync();
            if (line.kind == CompiledProgram::Halt) {
                stop(kHalted);
                return done;
            }
            // The write and the move stand; the state stays as it was.
            throw platform::EConvertError(platform::notAnIntegerMessage(
                platform::fromCodePage(QByteArray(nextStateField(m_source.line(r)).data(),
                                                  qsizetype(nextStateField(m_source.line(r)).size())))));
        }
        state = line.next;
        if (!line.nextTable) [[unlikely]]
            line.nextTable = p.table(line.nextBlock);
        table = line.nextTable;
        if (refreshEach || offTape) {
            sync();
            m_host.tapeChanged();
        }
        if (offTape)
            return done;
    }
    sync();
    return done;
}

} // namespace machine
