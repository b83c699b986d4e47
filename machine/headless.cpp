#include "headless.h"

#include "messages.h"
#include "quiethost.h"
#include "runcontrol.h"

#include "platform/errors.h"

namespace machine {

namespace {

// The quiet host, with the message box handed on when the caller asks for it.
class Host : public QuietHost {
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
    const std::function<void(const QString &)> &m_message;
};

} // namespace

bool RunResult::halted() const
{
    return error.isEmpty() && stop == haltedReason();
}

RunResult runHeadless(const LineSource &program, const RunSettings &settings)
{
    Host host(settings.message);
    Machine m(host, program, settings.ends);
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
    r.stops = host.stops();
    if (!r.stops.isEmpty())
        r.stop = r.stops.last();
    r.steps = m.transitions();
    r.stepLimit = r.error.isEmpty() && settings.stepLimit && r.stop == userStopReason()
        && r.steps >= *settings.stepLimit;
    r.head = m.headPos();
    r.state = m.curState();
    r.statusLine = statusLine(r.head, r.state);
    r.tape = QByteArray(m.tape().data(), TapeSize);
    r.loop = m.loop();
    return r;
}

} // namespace machine
