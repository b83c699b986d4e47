#pragma once
// Bytes set aside until they can be written in their place: a temporary
// file without a name (unlinked at once where the file system cannot make
// one unnamed), so that a grading that is killed or interrupted leaves
// nothing in the temporary folder, and the bytes cost no memory.

#include <QByteArray>
#include <QString>
#include <vector>

namespace grader {

class Spool {
public:
    Spool() = default;
    ~Spool();
    Spool(const Spool &) = delete;
    Spool &operator=(const Spool &) = delete;

    // Adds the bytes at the end; false, with errno set, when the file
    // cannot be made or written.
    bool append(const char *data, qsizetype size);
    bool append(const QByteArray &bytes) { return append(bytes.constData(), bytes.size()); }
    // All of `pieces` in order, with as few writes as the system allows.
    bool append(const std::vector<QByteArray> &pieces);
    qint64 size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    // Reads up to `size` bytes from `offset`; the number read, or -1.
    qint64 read(qint64 offset, char *data, qint64 size) const;
    // Hands every byte, in order, to `sink` in pieces of at most 64 KiB;
    // false when the file cannot be read.
    template <class Sink> bool readAll(Sink &&sink) const
    {
        QByteArray buffer(64 * 1024, Qt::Uninitialized);
        for (qint64 at = 0; at < m_size;) {
            const qint64 n = read(at, buffer.data(), std::min<qint64>(buffer.size(), m_size - at));
            if (n <= 0)
                return false;
            sink(QByteArrayView(buffer.constData(), n));
            at += n;
        }
        return true;
    }
    // Empties the spool for the next bytes; the file is kept.
    void clear();
    // Empties the spool for the next bytes, which are written over the old
    // ones: the file keeps its blocks, so that a spool used again and again
    // costs the file system nothing but the writes.
    void rewind() { m_size = 0; }
    // The most bytes the file has held.
    qint64 extent() const { return m_extent; }
    // The folder the file is made in, for messages.
    static QString folder();

private:
    bool open();

    int m_fd = -1;
    qint64 m_size = 0;
    qint64 m_extent = 0;
};

} // namespace grader
