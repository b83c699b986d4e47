#pragma once
// The grader's output files (--csv, --json, --junit): written as results
// come into a temporary file beside the report, every write checked, so
// that a full disk is noticed at once, and put in the report's place only
// when the grading is complete; an interrupted grading leaves the previous
// report as it was. A device or a FIFO is written as results come, and "-"
// is standard output, through cli/output.h.

#include <QByteArray>
#include <QString>

#include "platform/filewriter.h"
#include "writebehind.h"
#include <memory>
#include <stdexcept>

namespace grader {

// Output that could not be written.
class WriteError : public std::runtime_error {
public:
    explicit WriteError(const QString &file, int error = 0)
        : std::runtime_error("write error"), m_file(file), m_error(error) {}
    const QString &file() const { return m_file; }
    // The system's error number when the file could not be created, or 0.
    int error() const { return m_error; }

private:
    QString m_file;
    int m_error;
};

class OutputFile {
public:
    // Throws WriteError, with the error number, when the file cannot be
    // created.
    explicit OutputFile(const QString &path);
    ~OutputFile();
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // Written a buffer at a time: a program's cases come a few at a time.
    // A file put in place at the end is written by a thread of its own.
    void write(QByteArrayView bytes);
    void write(const QByteArray &bytes) { write(QByteArrayView(bytes)); }
    // The same for `bytes` within `owner`, which may be kept instead of
    // copied until the bytes are written.
    void write(const QByteArray &owner, QByteArrayView bytes);
    // Writes what the buffer holds, so that a reader of a FIFO or a device
    // gets each program whole as it is graded.
    void flush();
    void write(const QString &text) { write(text.toUtf8()); }
    // Puts the report in its place; throws WriteError when anything fell
    // short. A file not closed is left as it was before the grading.
    void close();

    const QString &path() const { return m_path; }
    // Whether the report goes to standard output ("-").
    bool isStandardOutput() const { return !m_writer; }

private:
    QString m_path;
    std::unique_ptr<platform::FileWriter> m_writer;
    // For a file nobody reads before it is in place.
    std::unique_ptr<WriteBehind> m_behind;
    QByteArray m_buffer;
};

} // namespace grader
