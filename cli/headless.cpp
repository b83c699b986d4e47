/*
 * Runs a program to its end without a window and gathers the outcome in one RunResult. The Host
 * collects the stop reasons and forwards message lines while the machine runs; afterwards the
 * result is filled from both, whether the run ended normally or by a conversion error.
 */
#include "headless.h"

#include "machine/messages.h"
#include "machine/quiethost.h"
#include "machine/runcontrol.h"

#include "platform/errors.h"

namespace cli {

namespace {

// The quiet host, with the message box handed on when the caller asks for it.
class Host : public machine::QuietHost {
public:
    explicit Host(const std::function<void(const QString &)> &message)
        : QuietHost(QString(), QByteArray())
        , m_message(message)
    {
    }

    void appendMessage(const QString &line) override
    {
        if (m_message)
            m_message(line);
    }

private:
    // A reference, not a copy: the caller's function must outlive the Host, as settings does in
    // runHeadless.
    const std::function<void(const QString &)> &m_message;
};

} // namespace

bool RunResult::halted() const
{
    return error.isEmpty() && stop == machine::haltedReason();
}

RunResult runHeadless(const machine::LineSource &program, const RunSettings &settings)
{
    Host host(settings.message);
    machine::Machine m(host, program, settings.ends);
    m.reset(settings.position, settings.inscription);
    machine::RunToEnd run(m);
    run.setStepLimit(settings.stepLimit);
    RunResult r;
    try {
        run.runFor(-1);
    } catch (const platform::EConvertError &e) {
        // The error is kept as text, and the fields below still show where the machine stood.
        r.error = platform::withFullStop(e.message());
    }
    r.stops = host.stops();
    if (!r.stops.isEmpty())
        r.stop = r.stops.last();
    r.steps = m.transitions();
    // The stop reason alone doesn't prove that the limit was reached, so the count decides too:
    // with a limit of 100, 100 steps give true and 40 give false.
    r.stepLimit = r.error.isEmpty() && settings.stepLimit && r.stop == machine::userStopReason()
        && r.steps >= *settings.stepLimit;
    r.head = m.headPos();
    r.state = m.curState();
    r.statusLine = machine::statusLine(r.head, r.state);
    // The explicit length keeps zero bytes, and the copy outlives the local machine.
    r.tape = QByteArray(m.tape().data(), machine::TapeSize);
    return r;
}

} // namespace cli
