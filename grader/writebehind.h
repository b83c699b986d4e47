#pragma once
// Bytes written in order by a thread of their own, so that the thread that
// makes them does not wait for the system to copy each one into its file.
// For what nobody reads until it is complete: a report's temporary file,
// put in place only at the end, and the terminal's failure lines, read back
// only after the table. The bytes are gathered into chunks; a few chunks at
// most wait for the writer, so that memory stays small however much is
// written.

#include <QByteArray>
#include <QByteArrayView>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace grader {

class WriteBehind {
public:
    // `write` takes each chunk, in order, on the writer's thread; false when
    // the bytes did not all reach the file. After a failure nothing more is
    // written.
    explicit WriteBehind(std::function<bool(QByteArrayView)> write);
    // Waits for what was handed over.
    ~WriteBehind();
    WriteBehind(const WriteBehind &) = delete;
    WriteBehind &operator=(const WriteBehind &) = delete;

    // Adds the bytes; false when an earlier write failed.
    bool append(QByteArrayView bytes);
    // Writes everything added and waits for it; false when any write
    // failed.
    bool finish();
    // Whether a write has failed so far.
    bool failed();

private:
    bool handOver();
    void run();

    std::function<bool(QByteArrayView)> m_write;
    QByteArray m_chunk;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QByteArray> m_waiting;
    qsizetype m_waitingBytes = 0;
    bool m_writing = false; // the writer holds a chunk
    bool m_failed = false;
    bool m_stopping = false;
    bool m_started = false;
    bool m_inline = false; // no thread could be made: written here
    std::thread m_thread;
};

} // namespace grader
