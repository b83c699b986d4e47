#pragma once
// The grader's output files (--csv, --json, --junit): written as results
// come, every write checked, so that a full disk is noticed at once.

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <stdexcept>

namespace grade {

// Output that could not be written.
class WriteError : public std::runtime_error {
public:
    explicit WriteError(const QString &file) : std::runtime_error("write error"), m_file(file) {}
    const QString &file() const { return m_file; }

private:
    QString m_file;
};

class OutputFile {
public:
    // Throws WriteError when the file cannot be created.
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

// Whether the stream is a terminal.
bool isTerminal(FILE *stream);

// A line as a terminal shows it: codes 0-31 as ^@ to ^_, 127 as ^?, and the
// C1 codes 128-159 as M-^@ to M-^_.
QString visible(const QString &line);

// Writes one line and a line break, in caret notation on a terminal. A
// failed write on standard output throws WriteError with an empty file.
void writeLine(FILE *out, const QString &line);

} // namespace grade
