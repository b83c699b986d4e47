#pragma once
// The grader's output files (--csv, --json, --junit): written as results
// come, every write checked, so that a full disk is noticed at once.
// Standard output goes through cli/output.h.

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <stdexcept>

namespace grade {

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

    void write(const QByteArray &bytes);
    void write(const QString &text) { write(text.toUtf8()); }
    // Flushes and closes; throws WriteError when anything fell short.
    void close();

    const QString &path() const { return m_path; }

private:
    QString m_path;
    FILE *m_file = nullptr;
};

} // namespace grade
