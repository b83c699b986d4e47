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

#include <QByteArray>
#include <QString>
#include <array>
#include <memory>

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
    // A reset has set Running: enable the Stop button.
    virtual void runStarted() = 0;
    // Every stop goes through here. The host reports the two lines, sets
    // Running to false (the machine has already done so), stops its timer,
    // sets its buttons and refreshes the view.
    virtual void stopProgram(const QString &message) = 0;
    // Refresh the tape view and the status line from Tape, HeadPos, CurState.
    virtual void updatePanels() = 0;
};

class CompiledProgram;

class Machine {
public:
    Machine(MachineHost &host, const LineSource &program, TapeEnds ends = TapeEnds::Stop);
    ~Machine();
    Machine(const Machine &) = delete;
    Machine &operator=(const Machine &) = delete;

    // The machine state, read and written directly by run control and the
    // tape view.
    std::array<char, TapeSize> Tape;
    qint32 HeadPos = 0;
    qint32 CurState = 1;
    bool Running = false;
    // Transitions taken since the last reset (each one wrote a cell).
    quint64 Transitions = 0;

    // Reset for a new run. Throws EConvertError when the start position is
    // not an integer and EWarning when it lies outside the tape; the reset is
    // then abandoned after blanking the tape, as the program always did.
    void RunProgram();
    // The Step action: a reset when not running, otherwise one transition.
    void Step();
    // One transition whose rule scan starts at line `first`.
    void ProcessLine(int first);

    // Takes up to `limit` transitions without refreshing the view after each
    // one (stops still report and refresh through the host). Does not reset:
    // returns at once when not running. Returns the number of transitions.
    // Same results, messages and errors as calling Step that many times.
    quint64 StepMany(quint64 limit);

    TapeEnds tapeEnds() const { return m_ends; }
    void setTapeEnds(TapeEnds ends) { m_ends = ends; }

    // Puts the machine into its state of a fresh window.
    void initialise();

    static QString positionRangeMessage();

private:
    CompiledProgram &compiled();
    void stop(const QString &message);
    quint64 run(qint32 block, quint64 limit, bool refreshEach);

    MachineHost &m_host;
    const LineSource &m_source;
    TapeEnds m_ends;
    std::unique_ptr<CompiledProgram> m_compiled;
};

} // namespace machine
