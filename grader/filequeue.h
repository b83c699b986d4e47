#pragma once
// Files each written whole, beside the grading, by a few threads of their
// own: the students' feedback pages, where each page is synced and put in
// place, and the waits for the disk would otherwise come one after another
// on the thread that writes the reports in order. A file that cannot be
// written is told at the next file added or at the end, the first of them
// in the order they were added; what was written before stays.

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace grader {

class FileQueue {
public:
    FileQueue() = default;
    // Waits for the files added; a failure is then not told.
    ~FileQueue();
    FileQueue(const FileQueue &) = delete;
    FileQueue &operator=(const FileQueue &) = delete;

    // Writes `bytes` as the file `path`, soon. Throws WriteError for a file
    // added before that could not be written.
    void add(const QString &path, QByteArray bytes);
    // Waits until every file added is written; throws WriteError for the
    // first that could not be.
    void finish();

private:
    struct File {
        qint64 number;
        QString path;
        QByteArray bytes;
    };
    struct Failure {
        qint64 number;
        QString path;
        int error; // when it could not be made, or 0
    };
    void run();
    // Throws the first failure, if any (under the lock).
    void throwFailure();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<File> m_waiting;
    int m_writing = 0;
    qint64 m_added = 0;
    std::optional<Failure> m_failure;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace grader
