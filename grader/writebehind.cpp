#include "writebehind.h"

#include <cstring>
#include <system_error>

namespace grader {

namespace {

// Parts are handed to the writer this many bytes at a time: enough that
// the hand-overs cost little, little enough to be little memory.
constexpr qsizetype HandOverSize = 128 * 1024;
// The bytes that may wait for the writer before the maker waits.
constexpr qsizetype WaitingLimit = 4 * HandOverSize;
// A text this large in a buffer of its own is kept rather than copied.
constexpr qsizetype KeepFrom = 16 * 1024;
// Chunks kept for the maker to fill again.
constexpr size_t SpareChunks = 2;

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
    m_partsCame.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool WriteBehind::append(QByteArrayView bytes)
{
    if (m_chunk.isEmpty())
        startChunk();
    m_chunk.append(bytes);
    if (m_chunk.size() >= HandOverSize)
        closeChunk();
    if (m_readyBytes < HandOverSize)
        return !failed();
    return handOver();
}

bool WriteBehind::append(const QByteArray &owner, QByteArrayView bytes)
{
    if (bytes.size() < KeepFrom || owner.isNull())
        return append(bytes);
    closeChunk();
    m_ready.push_back({owner, bytes});
    m_readyBytes += bytes.size();
    if (m_readyBytes < HandOverSize)
        return !failed();
    return handOver();
}

void WriteBehind::startChunk()
{
    // A chunk the writer is done with, where there is one: a new one is
    // fresh memory, each of its pages a fault on the first write.
    if (m_started && !m_inline) {
        std::lock_guard lock(m_mutex);
        if (!m_spareChunks.empty()) {
            m_chunk = std::move(m_spareChunks.back());
            m_spareChunks.pop_back();
            return;
        }
    }
    m_chunk.reserve(HandOverSize);
}

void WriteBehind::closeChunk()
{
    if (m_chunk.isEmpty())
        return;
    m_readyBytes += m_chunk.size();
    m_ready.push_back({m_chunk, m_chunk, true});
    m_chunk = QByteArray();
}

bool WriteBehind::handOver(bool last)
{
    closeChunk();
    if (m_ready.empty())
        return !failed();
    // What is all written at once is written here: a thread of its own
    // would only be made and waited for.
    if (!m_started && last)
        m_inline = true;
    if (!m_started && !m_inline) {
        m_started = true;
        try {
            m_thread = std::thread([this] { run(); });
        } catch (const std::system_error &) {
            m_inline = true;
        }
    }
    if (m_inline) {
        for (const Part &p : m_ready) {
            if (!m_failed && !m_write(p.bytes))
                m_failed = true;
        }
        m_ready.clear();
        m_readyBytes = 0;
        return !m_failed;
    }
    std::unique_lock lock(m_mutex);
    if (!m_failed && m_waitingBytes >= WaitingLimit) {
        m_makerWaits = true;
        m_roomMade.wait(lock, [&] { return m_failed || m_waitingBytes < WaitingLimit; });
        m_makerWaits = false;
    }
    if (m_failed) {
        m_ready.clear();
        m_readyBytes = 0;
        return false;
    }
    m_waitingBytes += m_readyBytes;
    if (m_waiting.empty())
        m_waiting.swap(m_ready);
    else
        m_waiting.insert(m_waiting.end(), std::make_move_iterator(m_ready.begin()), std::make_move_iterator(m_ready.end()));
    m_ready.clear();
    m_readyBytes = 0;
    // The writer is woken only when it waits: while it writes, it takes
    // the next parts itself.
    const bool wake = m_writerWaits;
    lock.unlock();
    if (wake)
        m_partsCame.notify_one();
    return true;
}

bool WriteBehind::finish()
{
    if (!handOver(true))
        return false;
    if (m_inline || !m_started)
        return !m_failed;
    std::unique_lock lock(m_mutex);
    m_makerWaits = true;
    m_roomMade.wait(lock, [&] { return m_failed || m_waitingBytes == 0; });
    m_makerWaits = false;
    return !m_failed;
}

bool WriteBehind::failed()
{
    return m_failed.load(std::memory_order_relaxed);
}

void WriteBehind::run()
{
    // Small parts are copied together, so that the file gets few writes.
    QByteArray gathered;
    gathered.reserve(HandOverSize);
    std::vector<Part> parts;
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (!m_stopping && m_waiting.empty()) {
            m_writerWaits = true;
            m_partsCame.wait(lock, [&] { return m_stopping || !m_waiting.empty(); });
            m_writerWaits = false;
        }
        if (m_waiting.empty())
            return;
        parts.swap(m_waiting);
        lock.unlock();
        bool written = true;
        qsizetype size = 0;
        for (Part &p : parts) {
            size += p.bytes.size();
            if (!written)
                continue;
            if (p.bytes.size() >= KeepFrom || p.bytes.size() > HandOverSize - gathered.size()) {
                if (!gathered.isEmpty()) {
                    written = m_write(gathered);
                    gathered.resize(0);
                }
            }
            if (!written)
                continue;
            if (p.bytes.size() >= KeepFrom)
                written = m_write(p.bytes);
            else
                gathered.append(p.bytes);
        }
        if (written && !gathered.isEmpty()) {
            written = m_write(gathered);
            gathered.resize(0);
        }
        // The chunks go back to the maker, emptied; the other buffers are
        // freed here, off the maker's thread.
        std::vector<QByteArray> spare;
        for (Part &p : parts) {
            if (p.chunk && spare.size() < SpareChunks) {
                p.bytes = QByteArrayView();
                p.owner.resize(0);
                spare.push_back(std::move(p.owner));
            }
        }
        parts.clear();
        lock.lock();
        for (QByteArray &c : spare) {
            if (m_spareChunks.size() < SpareChunks)
                m_spareChunks.push_back(std::move(c));
        }
        m_waitingBytes -= size;
        if (!written) {
            m_failed = true;
            m_waiting.clear();
            m_waitingBytes = 0;
        }
        if (m_makerWaits)
            m_roomMade.notify_one();
    }
}

} // namespace grader
