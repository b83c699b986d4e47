#pragma once
// The Turkish code page (windows-1254), in which the machine, the program
// files and the listings hold their text. Conversions happen at the edges
// only: the editors, the files and the terminal.

#include <QByteArray>
#include <QString>

namespace platform {

// A character the code page cannot hold becomes "?".
QByteArray toCodePage(const QString &text);
QString fromCodePage(const QByteArray &bytes);
QString fromCodePage(const char *data, qsizetype size);

} // namespace platform
