#pragma once
// One run without a window, from the reset to its stop, as Run at speed 0
// takes it in the window: the machine of the edition asked for, the step
// limit stopping the run with "durdurulma.", and what the run ended with.
// The runner, the grader and the run history all run a program this way.
// Qt Core only, as the rest of the machine.

#include "linesource.h"
#include "loop.h"
#include "machine.h"
#include "observer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace machine {

struct RunSettings {
    qint32 position = 0;
    QByteArray inscription; // in the Turkish code page
    TapeEnds ends = TapeEnds::Stop;
    // The run is stopped with "durdurulma." once it has taken this many
    // transitions.
    std::optional<quint64> stepLimit;
    // Whether the run is to be watched for a repetition that proves it
    // never stops.
    bool proveLoops = false;
    // Told of every transition taken, when given; it must outlive the run.
    TransitionObserver *observer = nullptr;
    // Each line the run writes into the message box, as it is written.
    std::function<void(const QString &line)> message;
    // Whether the result's tape is every cell (TapeSize of them) or only
    // the used ones, from the first to the last that is not blank.
    enum class Tape { Whole, Used };
    Tape tape = Tape::Whole;
};

struct RunResult {
    // The reason of the last stop, as the message box shows it after
    // "Program sonlandı:"; empty when only an error ended the run.
    QString stop;
    // Every stop's reason, in order ("bant aşımı!" may come before
    // "normal sonlanma.").
    QStringList stops;
    // A rule whose next state is neither DUR nor a number ends the run with
    // this message (full stop included); empty otherwise.
    QString error;
    quint64 steps = 0;
    // Every cell, TapeSize of them; or, with Tape::Used, the cells from the
    // first to the last that is not blank (none when the tape is blank).
    QByteArray tape;
    // The cell of tape[0]: 0 for the whole tape; the first used cell, or the
    // head's cell when the tape is blank.
    qint32 tapeFrom = 0;
    qint32 head = 0;
    qint32 state = 1;
    // Whether the step limit ended the run.
    bool stepLimit = false;
    // The repetition found, when the settings asked for one and the run has
    // one.
    std::optional<Loop> loop;

    // Whether the run ended with "normal sonlanma." and no error after it.
    bool halted() const;
    // "Konum: P   Durum: S" under the tape at the end.
    QString statusLine() const;
};

// Runs `program` from a reset to its stop. Throws platform::EWarning, before
// any transition, when the start position lies outside the tape.
RunResult runHeadless(const LineSource &program, const RunSettings &settings);

// The same runs, one after another, on one machine kept for all of them:
// no machine, tape or tables are made for a run, the tape is cleared only
// where the last run went, and a program given with its shared tables is
// run on them. Results are those of runHeadless. One runner serves one
// thread at a time.
class HeadlessRunner {
public:
    HeadlessRunner();
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner &) = delete;
    HeadlessRunner &operator=(const HeadlessRunner &) = delete;

    // `tables` are SharedTables::build's for `program`'s text, or none.
    // Programs are told apart by their object and its revision: a program
    // at the address of an earlier one must have another revision
    // (TextLines' revisions are unique in the process).
    RunResult run(const LineSource &program, const RunSettings &settings,
                  const std::shared_ptr<const SharedTables> &tables = nullptr);

private:
    class Host;
    std::unique_ptr<Host> m_host;
    std::unique_ptr<Machine> m_machine[2]; // by TapeEnds
    const LineSource *m_program[2] = {nullptr, nullptr};
    const SharedTables *m_tables[2] = {nullptr, nullptr};
};

} // namespace machine
