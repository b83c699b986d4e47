#pragma once
// Bytes written in order by a thread of their own, so that the thread that
// makes them does not wait for the system to copy each one into its file.
// For what nobody reads until it is complete: a report's temporary file,
// put in place only at the end, and the terminal's failure lines, read back
// only after the table. Small texts are gathered into chunks; a large text
// that lies in a buffer of its own is kept, not copied, until it is
// written. A few chunks' worth at most waits for the writer, so that memory
// stays small however much is written.

#include <QByteArray>
#include <QByteArrayView>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace grader {

class WriteBehind {
public:
    // `write` takes the bytes, in order, on the writer's thread; false when
    // they did not all reach the file. After a failure nothing more is
    // written.
    explicit WriteBehind(std::function<bool(QByteArrayView)> write);
    // Waits for what was handed over.
    ~WriteBehind();
    WriteBehind(const WriteBehind &) = delete;
    WriteBehind &operator=(const WriteBehind &) = delete;

    // Adds the bytes; false when an earlier write failed.
    bool append(QByteArrayView bytes);
    // Adds `bytes`, which lie within `owner`: a copy of `owner` is kept
    // until they are written, instead of a copy of the bytes. With a null
    // owner (a buffer that will change) the bytes are copied.
    bool append(const QByteArray &owner, QByteArrayView bytes);
    // Writes everything added and waits for it; false when any write
    // failed.
    bool finish();
    // Whether a write has failed so far.
    bool failed();

private:
    struct Part {
        QByteArray owner;
        QByteArrayView bytes;
        bool chunk = false; // the owner is a chunk of small texts
    };
    // A chunk to gather small texts in.
    void startChunk();
    // The chunk being gathered, as a part after those before it.
    void closeChunk();
    // `last`: nothing more comes.
    bool handOver(bool last = false);
    void run();

    std::function<bool(QByteArrayView)> m_write;
    QByteArray m_chunk;          // small texts being gathered
    std::vector<Part> m_ready;   // parts not yet handed over
    qsizetype m_readyBytes = 0;
    std::mutex m_mutex;
    std::condition_variable m_partsCame; // for the writer
    std::condition_variable m_roomMade;  // for the maker: parts were written
    std::vector<Part> m_waiting; // handed over, not yet taken by the writer
    std::vector<QByteArray> m_spareChunks; // written, for the maker to fill again
    qsizetype m_waitingBytes = 0; // handed over, not yet written
    bool m_writing = false;      // the writer holds parts
    bool m_writerWaits = false;
    bool m_makerWaits = false;
    // Set under the lock; read without it by each append.
    std::atomic<bool> m_failed{false};
    bool m_stopping = false;
    bool m_started = false;
    bool m_inline = false;       // no thread could be made: written here
    std::thread m_thread;
};

} // namespace grader
