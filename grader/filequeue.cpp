#include "filequeue.h"

#include "output.h"

#include "platform/filewriter.h"

#include <system_error>

namespace grader {

namespace {

// Threads that write the files: each spends most of its time waiting for
// the disk to sync one.
constexpr int Threads = 4;
// Files waiting for a thread before add() waits.
constexpr size_t MostWaiting = 2 * Threads;

// Writes the file whole; false with the error number a WriteError takes
// (that of a file that could not be made, 0 for a write that fell short).
bool writeWhole(const QString &path, const QByteArray &bytes, int *error)
{
    platform::WriteFailure failure = platform::WriteFailure::None;
    if (platform::writeFile(path, bytes, {}, &failure, error))
        return true;
    if (failure != platform::WriteFailure::CannotCreate)
        *error = 0;
    return false;
}

} // namespace

FileQueue::~FileQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    for (std::thread &t : m_threads)
        t.join();
}

void FileQueue::throwFailure()
{
    if (m_failure)
        throw WriteError(m_failure->path, m_failure->error);
}

void FileQueue::add(const QString &path, QByteArray bytes)
{
    std::unique_lock lock(m_mutex);
    throwFailure();
    if (m_threads.size() < size_t(Threads) && m_waiting.size() >= m_threads.size()) {
        try {
            m_threads.emplace_back([this] { run(); });
        } catch (const std::system_error &) {
        }
    }
    if (m_threads.empty()) {
        // No thread could be made: the file is written here.
        lock.unlock();
        int error = 0;
        if (!writeWhole(path, bytes, &error))
            throw WriteError(path, error);
        return;
    }
    m_changed.wait(lock, [&] { return m_failure || m_waiting.size() < MostWaiting; });
    throwFailure();
    m_waiting.push_back({m_added++, path, std::move(bytes)});
    lock.unlock();
    m_changed.notify_all();
}

void FileQueue::finish()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_waiting.empty() && m_writing == 0; });
    throwFailure();
}

void FileQueue::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return m_stopping || !m_waiting.empty(); });
        if (m_waiting.empty())
            return;
        File file = std::move(m_waiting.front());
        m_waiting.pop_front();
        ++m_writing;
        const bool skip = m_failure && m_failure->number < file.number;
        lock.unlock();
        m_changed.notify_all();
        int error = 0;
        // Nothing is written after a file that failed.
        const bool written = skip || writeWhole(file.path, file.bytes, &error);
        file.bytes = QByteArray();
        lock.lock();
        --m_writing;
        if (!written && (!m_failure || file.number < m_failure->number))
            m_failure = Failure{file.number, file.path, error};
        m_changed.notify_all();
    }
}

} // namespace grader
