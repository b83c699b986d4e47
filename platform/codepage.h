#pragma once
// The Turkish code page (windows-1254), in which the machine, the program
// files and the listings hold their text. Conversions happen at the edges
// only: the editors, the files and the terminal.

#include <QByteArray>
#include <QString>

#include <string_view>

namespace platform {

// A character the code page cannot hold becomes "?".
QByteArray toCodePage(const QString &text);
QString fromCodePage(const QByteArray &bytes);
QString fromCodePage(const char *data, qsizetype size);

// Whether the code page holds every character of `text`.
bool fitsCodePage(const QString &text);
// `text` as the code page holds it: each character it cannot hold (a
// character outside the Basic Multilingual Plane counting as one) is "?".
// What a field shows after this is what the machine and the file get.
QString codePageText(const QString &text);

// The length of the well-formed UTF-8 sequence of two to four bytes that
// starts at `i`, or 0 (a single byte below 0x80 included): how bytes that a
// UTF-8 editor wrote are told from the code page's own.
int utf8SequenceAt(std::string_view text, size_t i);

} // namespace platform
