#include "writebehind.h"

#include <system_error>

namespace grader {

namespace {

// A chunk handed to the writer: large enough that the hand-overs cost
// little, small enough that a few of them are little memory.
constexpr qsizetype ChunkSize = 256 * 1024;
// The bytes that may wait for the writer before the maker waits.
constexpr qsizetype WaitingLimit = 4 * ChunkSize;

} // namespace

WriteBehind::WriteBehind(std::function<bool(QByteArrayView)> write)
    : m_write(std::move(write))
{
}

WriteBehind::~WriteBehind()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool WriteBehind::append(QByteArrayView bytes)
{
    if (m_chunk.isEmpty())
        m_chunk.reserve(ChunkSize);
    m_chunk.append(bytes);
    if (m_chunk.size() < ChunkSize)
        return !failed();
    return handOver();
}

bool WriteBehind::handOver()
{
    if (m_chunk.isEmpty())
        return !failed();
    if (!m_started) {
        m_started = true;
        try {
            m_thread = std::thread([this] { run(); });
        } catch (const std::system_error &) {
            m_inline = true;
        }
    }
    if (m_inline) {
        if (!m_failed && !m_write(m_chunk))
            m_failed = true;
        m_chunk.resize(0);
        return !m_failed;
    }
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_failed || m_waitingBytes < WaitingLimit; });
    if (m_failed) {
        m_chunk.clear();
        return false;
    }
    m_waitingBytes += m_chunk.size();
    m_waiting.push_back(std::move(m_chunk));
    m_chunk = QByteArray();
    lock.unlock();
    m_changed.notify_all();
    return true;
}

bool WriteBehind::finish()
{
    if (!handOver())
        return false;
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_failed || (m_waiting.empty() && !m_writing); });
    return !m_failed;
}

bool WriteBehind::failed()
{
    if (m_inline)
        return m_failed;
    std::lock_guard lock(m_mutex);
    return m_failed;
}

void WriteBehind::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return m_stopping || !m_waiting.empty(); });
        if (m_waiting.empty())
            return;
        QByteArray chunk = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_writing = true;
        lock.unlock();
        const bool written = !m_failed && m_write(chunk);
        const qsizetype size = chunk.size();
        chunk = QByteArray();
        lock.lock();
        m_writing = false;
        m_waitingBytes -= size;
        if (!written) {
            m_failed = true;
            m_waiting.clear();
            m_waitingBytes = 0;
        }
        m_changed.notify_all();
    }
}

} // namespace grader
