#pragma once
// The program file: the editor's lines as bytes of the Turkish code page,
// joined by CR LF, with a line break after the last line only when the text
// ends with one. The editor's Load and the headless runners share this
// reader; Save turns the editor's text into these bytes and hands them to
// the platform's file writer.

#include <QByteArray>
#include <QString>

namespace machine {

// The most text a program file may hold for the editor. A hand-written
// machine program is a few hundred lines of 13 characters; 256 KiB is some
// 17,000 such lines. Beyond that the editor lags: a file of 256 KiB of bare
// line breaks (262,144 empty lines) takes half a second to show, and a single
// line of 256 KiB makes every key press take a tenth of a second; four times
// as much is four times as slow.
constexpr qsizetype ProgramCapacity = 256 * 1024;

// The one measure of a program against the capacity, for a file as for the
// editor's text: the bytes of the program file it saves as (a character is
// one byte, every line break the two of CR LF), less the line break after
// the last line. A file is measured by what it holds, not by the line ends
// it was written with, so a file of LF or CR line ends that loads still
// loads once Varnok has saved it with CR LF. The last line break does not
// count because the code window ends every line with one when it writes
// the program back.
qsizetype programSize(QStringView text);
// The same for a program file's bytes, up to a zero byte.
qsizetype programFileSize(QByteArrayView bytes);

// Throws platform::EInOutError with "%s dosyası açılamıyor." when the file
// cannot be opened or read (a directory, a device or a pipe is refused, so a
// read never waits or runs without end), and "Metin, memo kapasitesini
// aşıyor." when the text before any zero byte measures more than the
// capacity (programFileSize).
QByteArray readProgramFile(const QString &path);

// The same limits for a stream that is already open (the runner's standard
// input). Reads until the end, a zero byte or the capacity.
QByteArray readProgramStream(int fd, const QString &name);

// How readStream ended.
enum class StreamRead { Read, Failed, TooLong };
// Reads `fd` into `bytes` to its end, or to its first zero byte when
// `toZero`. Stops with TooLong as soon as it would hold more than `limit`
// bytes, and with Failed, its errno in `error`, when a read fails.
StreamRead readStream(int fd, qsizetype limit, bool toZero, QByteArray *bytes, int *error);

// An editor's raw text with its paragraph and line separators as "\n".
QString unifyLineBreaks(const QString &text);

// An editor's text (lines ended by "\n", or by the editor's paragraph and
// line separators) as the bytes of a program file. A character the code page
// cannot hold becomes "?".
QByteArray programFileBytes(const QString &text);

// A program file's bytes as an editor's text with "\n" line ends: CR, LF and
// CR LF each end a line, and a zero byte ends the text.
QString programFileText(const QByteArray &bytes);

QString cannotOpenMessage(const QString &path);
QString cannotCreateMessage(const QString &path);
QString writeErrorMessage();
QString capacityMessage();

} // namespace machine
