/*
 * Redraws one line on standard error in place and wipes it on request or destruction, with m_shown
 * telling whether there is a line to wipe.
 */
#include "progress.h"

#include <cstdio>
#include <unistd.h>

namespace grader {

namespace {

constexpr int BarWidth = 30;
constexpr qint64 Delay = 1000; // milliseconds before the bar appears

} // namespace

Progress::Progress(int total)
    : m_total(total)
    , m_terminal(::isatty(STDERR_FILENO) == 1)
{
    m_clock.start();
}

Progress::~Progress()
{
    hide();
}

void Progress::show(int done)
{
    // A smaller count never moves the bar back.
    m_done = std::max(m_done, done);
    if (!m_terminal || m_clock.elapsed() < Delay)
        return;
    // Multiplied in 64 bits and rounded down: 12 of 60 fills 360 / 60 = 6 cells; a zero total
    // fills the bar.
    const int filled = m_total > 0 ? int(qint64(m_done) * BarWidth / m_total) : BarWidth;
    const QString bar = QStringLiteral("\r[") + QString(filled, QLatin1Char('#')) + QString(BarWidth - filled, QLatin1Char('.'))
        + QStringLiteral("] ") + QString::number(m_done) + QLatin1Char('/') + QString::number(m_total);
    const QByteArray bytes = bar.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
    m_shown = true;
}

void Progress::hide()
{
    // With no bar drawn, a redirected standard error gets no escape sequence.
    if (!m_shown)
        return;
    // Back to the start of the line and clear it.
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    m_shown = false;
}

} // namespace grader
