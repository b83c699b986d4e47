/*
 * Runs a program to its stop without a window and gathers the outcome in a RunResult.
 * HeadlessRunner keeps one machine for each kind of tape end and gives it a new program only when
 * the program or its tables change. Each run lends the caller's message function and observer to
 * the host and the machine, resets, runs, and takes them back.
 */
#include "headless.h"

#include "messages.h"
#include "quiethost.h"
#include "runcontrol.h"

#include "platform/errors.h"

namespace machine {

// The quiet host, with the message box handed on when the caller asks for it.
class HeadlessRunner::Host : public QuietHost {
public:
    Host()
        : QuietHost(QString(), QByteArray())
    {
    }

    void appendMessage(const QString &line) override
    {
        // The pointer is null between runs, and the function behind it is empty when the caller
        // gave none, so both are tested.
        if (m_message && *m_message)
            (*m_message)(line);
    }
    bool hearsMessages() const override { return m_message && *m_message; }

    void setMessage(const std::function<void(const QString &)> *message) { m_message = message; }

private:
    const std::function<void(const QString &)> *m_message = nullptr;
};

bool RunResult::halted() const
{
    return error.isEmpty() && stop == haltedReason();
}

QString RunResult::statusLine() const
{
    return machine::statusLine(head, state);
}

HeadlessRunner::HeadlessRunner()
    : m_host(std::make_unique<Host>())
{
}

HeadlessRunner::~HeadlessRunner() = default;

RunResult HeadlessRunner::run(const LineSource &program, const RunSettings &settings,
                              const std::shared_ptr<const SharedTables> &tables)
{
    const int edition = settings.ends == TapeEnds::Stop ? 0 : 1;
    std::unique_ptr<Machine> &machine = m_machine[edition];
    // What an abandoned run (a start position outside the tape) left.
    m_host->takeStops();
    m_host->setMessage(&settings.message);
    // The message function and observer belong to the caller. The destructor drops them on each
    // way out, also when reset throws, so the kept host and machine hold no pointers to them
    // afterwards.
    struct Done {
        Host &host;
        Machine *machine = nullptr;
        ~Done()
        {
            host.setMessage(nullptr);
            if (machine)
                machine->setObserver(nullptr);
        }
    } done{*m_host};
    if (!machine) {
        machine = std::make_unique<Machine>(*m_host, program, settings.ends);
        machine->setProgram(program, tables);
    } else if (m_program[edition] != &program || m_tables[edition] != tables.get()) {
        machine->setProgram(program, tables);
    }
    m_program[edition] = &program;
    m_tables[edition] = tables.get();
    Machine &m = *machine;
    done.machine = &m;
    m.setObserver(settings.observer);
    m.setLoopProof(settings.proveLoops);
    m.reset(settings.position, settings.inscription);
    RunToEnd run(m);
    run.setStepLimit(settings.stepLimit);
    RunResult r;
    try {
        run.runFor(-1);
    } catch (const platform::EConvertError &e) {
        r.error = platform::withFullStop(e.message());
    }
    r.stops = m_host->takeStops();
    if (!r.stops.isEmpty())
        r.stop = r.stops.last();
    r.steps = m.transitions();
    // Reaching the limit is not enough: a program that halts by itself on transition 100 of 100
    // has another stop reason and is not counted as cut off.
    r.stepLimit = r.error.isEmpty() && settings.stepLimit && r.stop == userStopReason()
        && r.steps >= *settings.stepLimit;
    r.head = m.headPos();
    r.state = m.curState();
    if (settings.tape == RunSettings::Tape::Whole) {
        r.tape = QByteArray(m.tape().data(), TapeSize);
    } else {
        const auto [from, to] = m.usedSpan();
        r.tape = QByteArray(m.tape().data() + from, to - from);
        // The span excludes its end: used cells 5 to 7 give from 5, to 8 and three bytes.
        r.tapeFrom = from < to ? from : r.head;
    }
    r.loop = m.loop();
    return r;
}

RunResult runHeadless(const LineSource &program, const RunSettings &settings)
{
    HeadlessRunner runner;
    return runner.run(program, settings);
}

} // namespace machine
