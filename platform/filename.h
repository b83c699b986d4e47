#pragma once
// File names are bytes. A name that is not valid UTF-8 (what unzip leaves of
// a zip made on Turkish Windows: "G\xFCl.vnk") is kept in a QString with
// each byte that does not decode as the lone surrogate U+DC80 + the byte, as
// Python's "surrogateescape" keeps it, so that it opens again as the same
// file and a JSON string of it ("G\udcfcl.vnk") gives the bytes back.
// QFile::encodeName cannot do this: it turns such a byte into U+FFFD.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform {

// The name's bytes as text: UTF-8, every undecodable byte escaped.
QString decodeFileName(QByteArrayView bytes);
// The bytes a name stands for: the escaped bytes as they were, the rest
// as UTF-8.
QByteArray encodeFileName(const QString &name);
// Whether the name holds escaped bytes.
bool hasEscapedBytes(const QString &name);
// The name as a person reads it: every escaped byte as "\xFC".
QString displayFileName(const QString &name);
// The name for a POSIX shell: as it is when it is plain, in single quotes
// when it holds only printable characters, and in $'...' with "\xFC" and
// "\e" for escaped bytes and control characters otherwise, so that pasting
// it names that very file.
QString shellQuoted(const QString &name);

} // namespace platform
