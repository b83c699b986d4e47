#pragma once
// Reading the files a command-line program is given. Every failure throws
// platform::EInOutError with a message in the user's language that names the
// file and gives the system's reason: "cannot open x.vnk: no such file or
// folder" ("x.vnk dosyası açılamıyor: böyle bir dosya ya da klasör yok").
// Only regular files are read: a folder, a device or a pipe is refused, so a
// read never waits or runs without end.

#include <QByteArray>
#include <QString>

namespace cli {

// A machine program, read as the editor's Load reads it: until the end, a
// zero byte or machine::ProgramCapacity (more is an error). "-" reads
// standard input.
QByteArray readProgram(const QString &path);

// A whole file of at most `limit` bytes (more is an error).
QByteArray readFile(const QString &path, qsizetype limit);

// The system's reason for the error number `error` in plain words, in the
// user's language, without a full stop ("no such file or folder").
QString reason(int error);

} // namespace cli
