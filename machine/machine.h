#pragma once
// The Turing machine: one tape of 4096 cells, one head, one current state,
// and the interpreter that takes one transition at a time from the rule
// lines of the program.
//
// The program is read through a LineSource. To make a step cost the same
// whatever the program's length, the machine keeps an index of the program
// (CompiledProgram) that gives exactly the results of the line-by-line rule
// search, rebuilt only when the source's revision changes.

#include "linesource.h"
#include "loop.h"
#include "observer.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <utility>

namespace machine {

constexpr int TapeSize = 4096;
constexpr char Blank = '0';

// What happens when the head would leave the tape: the full edition stops
// with "bant aşımı!", the reduced edition holds the head on the end cell.
enum class TapeEnds { Stop, Hold };

// Everything the machine needs from the window (or the runner) around it.
class MachineHost {
public:
    virtual ~MachineHost() = default;
    // The text of the start-position field, converted at every reset.
    virtual QString startPositionText() const = 0;
    // The start inscription in the Turkish code page.
    virtual QByteArray startInscription() const = 0;
    // Appends one line to the message box.
    virtual void appendMessage(const QString &line) = 0;
    // Whether the host shows the message box's lines at all; a host that
    // does not is spared the making of them.
    virtual bool hearsMessages() const { return true; }
    // A reset has begun a run: the Stop button becomes usable.
    virtual void runStarted() = 0;
    // The machine has stopped: its two-line report is in the message box and
    // it no longer runs. The host stops its timers, sets its buttons and
    // refreshes the view.
    virtual void machineStopped(const QString &reason) = 0;
    // The tape, the head or the state changed: refresh the tape view and the
    // status line.
    virtual void tapeChanged() = 0;
};

class CompiledProgram;

// A program's tables built whole, for every state a run can enter, so that
// machines on several threads can run on them at once without changing
// them. Built once per program text; a machine given them uses them for
// every run whose tape they give a code to, and its own tables otherwise.
class SharedTables {
public:
    // None when the program's tables would be too large to build whole (a
    // machine then builds the states it enters, as usual).
    static std::shared_ptr<const SharedTables> build(const LineSource &program);
    ~SharedTables();

private:
    SharedTables() = default;
    friend class Machine;
    std::unique_ptr<CompiledProgram> m_program;
};

class Machine {
public:
    Machine(MachineHost &host, const LineSource &program, TapeEnds ends = TapeEnds::Stop);
    ~Machine();
    Machine(const Machine &) = delete;
    Machine &operator=(const Machine &) = delete;

    // The machine state. Only the machine changes it; a host moves the head
    // through setHeadPos and ends a run through stop.
    const std::array<char, TapeSize> &tape() const { return Tape; }
    qint32 headPos() const { return HeadPos; }
    qint32 curState() const { return CurState; }
    bool isRunning() const { return Running; }
    // Transitions taken since the last reset (each one wrote a cell).
    quint64 transitions() const { return m_transitions; }

    // Every transition from now on is handed to `observer` as it is taken;
    // nullptr (the default) watches none. The observer must outlive its use.
    void setObserver(TransitionObserver *observer) { m_observer = observer; }

    // From the next reset on, the machine watches its runs for a
    // configuration (state, head, whole tape) that comes again: such a run
    // never stops, and the machine stops it with "sonsuz döngü." as soon as
    // the repetition is proved by a full comparison, and gives the loop in
    // loop(). A run whose configuration after transition t is the one after
    // t + length for some t is stopped by transition 4 * (start + length)
    // at the latest. Moving the head by hand during a run, a change of the
    // program or a scan from another line than the state's first
    // (ProcessLine) ends the watch for that run. Off by default.
    void setLoopProof(bool on) { m_loopProof = on; }
    // The loop that stopped the last run, with the least start and the least
    // length; none when the run stopped otherwise or still runs.
    const std::optional<Loop> &loop() const { return m_loop; }

    // From now on the machine runs `program`, on `tables` when they are
    // given (built by SharedTables::build from that very text; kept alive by
    // the machine). Its own tables are dropped when `program` is another
    // object than the one it ran. Meant between runs: a machine kept for
    // many runs of many programs (a grader's worker) needs no new machine,
    // no new tape and no new tables for each.
    void setProgram(const LineSource &program, std::shared_ptr<const SharedTables> tables = nullptr);

    // The cells from the first to the last that is not blank: [from, to);
    // from == to when the tape is blank. Looks only at the cells the runs
    // since the last full clearing can have reached.
    std::pair<qint32, qint32> usedSpan() const;

    // Puts the head on `pos` (0 to TapeSize - 1) and refreshes the view.
    void setHeadPos(qint32 pos);

    // Ends the run: reports "Program sonlandı:" and the reason in the
    // message box, clears Running and tells the host. Every stop, of the
    // interpreter's own or a host's, goes through here.
    void stop(const QString &reason);

    // Reset for a new run from the host's start position and inscription.
    // Throws EConvertError when the start position is not an integer and
    // EWarning when it lies outside the tape; the reset is then abandoned
    // after blanking the tape, with Running set and the head and state as
    // they were.
    void RunProgram();
    // The same reset from values given, for a run without a window: the
    // inscription (Turkish code page) from cell `position` on. Throws
    // EWarning when the position lies outside the tape. Refreshes the view,
    // as the Step action's reset does.
    void reset(qint32 position, const QByteArray &inscription);
    // The Step action: a reset when not running, otherwise one transition.
    void step();
    // One transition whose rule scan starts at line `first`.
    void ProcessLine(int first);

    // Takes up to `limit` transitions without refreshing the view after each
    // one (stops still report and refresh through the host). Does not reset:
    // returns at once when not running. Returns the number of transitions.
    // Same results, messages and errors as calling step that many times.
    quint64 stepMany(quint64 limit);

    // Whether the fast loop takes a run of cells that a rule passes over
    // (writing back what it reads, moving on, keeping its state) as one
    // sweep; on by default. The results are the same either way; off, each
    // of those transitions is taken by itself, as a yardstick.
    void setSweeps(bool on);

    static QString positionRangeMessage();

private:
    enum class Path { Single, Steps, Sweeps, Observed };
    // Puts the machine into its state of a fresh window.
    void initialise();
    // The two halves of a reset: the message, Running and the blank tape;
    // then the head and the inscription.
    void beginReset();
    void placeInscription(qint32 position, const QByteArray &inscription);
    CompiledProgram &prepare();
    quint64 run(qint32 table, quint64 limit, bool refreshEach);
    template<Path path, bool Watched>
    quint64 run(qint32 table, quint64 limit, bool refreshEach);
    struct LoopWatch;
    // A saved configuration equals the one after the transition just taken:
    // confirms it cell by cell and, if it holds, finds the loop's start and
    // stops the run. Returns whether it did.
    bool proveLoop(quint64 now, qint32 head, qint32 table);
    quint64 loopStart(quint64 length) const;
    struct Configuration;
    Configuration startConfiguration() const;
    static void advance(Machine &m, quint64 n);
    Machine(MachineHost &host, const Machine &lender);
    void observe(const CompiledProgram &p, qint32 at, qint32 from, char read, quint64 step);

    std::array<char, TapeSize> Tape;
    // The tape as the interpreter runs on it: the codes of the cells'
    // symbols in the program's tables, between two cells of code 0 that
    // stand for the space beyond each end (several, so that a sweep's scan
    // may read eight cells at a time). Kept equal to Tape; stale after a
    // reset until the next transition.
    static constexpr int CodePadding = 8; // cells of code 0 beyond each end
    std::array<quint16, TapeSize + 2 * CodePadding> m_codes;
    quint16 *cells() { return m_codes.data() + CodePadding; }
    const quint16 *cells() const { return m_codes.data() + CodePadding; }
    bool m_codesStale = true;
    // Tape is blank but for cells m_tapeFrom to m_tapeTo - 1 (the
    // inscription and every cell a run since can have reached), so that a
    // reset clears, and a new set of codes looks up, only those.
    qint32 m_tapeFrom = 0;
    qint32 m_tapeTo = 0;
    // Every code cell outside m_codesFrom to m_codesTo - 1 holds
    // m_codesBlank (NoCodes: not known), so that a reset's codes are written
    // only where the last runs went.
    static constexpr quint32 NoCodes = 0x10000;
    quint32 m_codesBlank = NoCodes;
    qint32 m_codesFrom = 0;
    qint32 m_codesTo = 0;
    // Widens the spans above by the cells lo to hi - 1.
    void touched(qint32 lo, qint32 hi)
    {
        m_tapeFrom = m_tapeFrom < m_tapeTo ? std::min(m_tapeFrom, lo) : lo;
        m_tapeTo = std::max(m_tapeTo, hi);
        m_codesFrom = m_codesFrom < m_codesTo ? std::min(m_codesFrom, lo) : lo;
        m_codesTo = std::max(m_codesTo, hi);
    }
    qint32 HeadPos = 0;
    qint32 CurState = 1;
    bool Running = false;
    quint64 m_transitions = 0;
    TransitionObserver *m_observer = nullptr;
    bool m_loopProof = false;
    std::optional<Loop> m_loop;
    LoopWatch *m_watch = nullptr;        // while a run is watched: m_watchStore's
    std::unique_ptr<LoopWatch> m_watchStore; // kept from run to run
    bool m_watchPending = false;         // a watch begins at the next transition
    bool m_sweeps = true;

    MachineHost &m_host;
    const LineSource *m_source;
    TapeEnds m_ends;
    std::unique_ptr<CompiledProgram> m_compiled;
    std::shared_ptr<const SharedTables> m_shared;
    CompiledProgram *m_tables = nullptr; // m_compiled's, m_shared's or the lender's
    bool m_lent = false;
};

} // namespace machine
