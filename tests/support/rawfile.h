#pragma once
// A file's bytes as they lie on disk, read and written with plain QFile and
// none of the program's own file code, for the tests that check what that
// code left behind.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace rawfile {

// The file's bytes, or "<unreadable>" when it cannot be opened.
inline QByteArray readRaw(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

// Puts `bytes` in the file in place of what it held; false when it could not.
inline bool writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace rawfile
