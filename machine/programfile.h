#pragma once
// Reading a program file: the bytes of the Turkish code page, up to the first
// zero byte. The editor's Load and the headless runner share this reader.

#include <QByteArray>
#include <QString>

namespace machine {

// The most text the program editor holds. A machine program is a few hundred
// lines; this leaves room for any real one while the editor stays responsive.
constexpr qsizetype ProgramCapacity = 4 * 1024 * 1024;

// Throws platform::EInOutError with "%s dosyası açılamıyor." when the file
// cannot be opened or read (a directory, a device or a pipe is refused, so a
// read never waits or runs without end), and "Metin, memo kapasitesini
// aşıyor." when the text before any zero byte is longer than the capacity.
QByteArray readProgramFile(const QString &path);

// The same limits for a stream that is already open (the runner's standard
// input). Reads until the end, a zero byte or the capacity.
QByteArray readProgramStream(int fd, const QString &name);

QString cannotOpenMessage(const QString &path);
QString capacityMessage();

} // namespace machine
