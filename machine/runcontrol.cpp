#include "runcontrol.h"

#include <QElapsedTimer>
#include <algorithm>

namespace machine {

namespace {

// Transitions between two looks at the clock in a timed slice: about a
// tenth of a millisecond at full speed.
constexpr quint64 TimedChunk = 16384;
// Transitions per call when there is no clock to look at.
constexpr quint64 UntimedChunk = quint64(1) << 24;

} // namespace

void RunToEnd::begin()
{
    m_machine.step();
}

bool RunToEnd::limitReached()
{
    if (!m_limit || m_machine.transitions() < *m_limit)
        return false;
    m_machine.stop(userStopReason());
    return true;
}

bool RunToEnd::runFor(int milliseconds)
{
    QElapsedTimer clock;
    const bool timed = milliseconds >= 0;
    if (timed)
        clock.start();
    const quint64 chunk = timed ? TimedChunk : UntimedChunk;
    while (m_machine.isRunning() && !limitReached()) {
        quint64 want = chunk;
        if (m_limit)
            want = std::min(want, *m_limit - m_machine.transitions());
        m_machine.stepMany(want);
        if (timed && clock.hasExpired(milliseconds))
            break;
    }
    return m_machine.isRunning();
}

bool RunToEnd::stepOnce()
{
    if (m_machine.isRunning() && !limitReached())
        m_machine.stepMany(1);
    return m_machine.isRunning();
}

} // namespace machine
