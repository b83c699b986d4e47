#pragma once
// Files no one should feed the program: what they are and how to make each
// in a temporary folder. The runner's tests and the Load command's tests use
// the same files.

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace hostile {

enum class Kind {
    Empty,
    Zeros,          // 100,000 zero bytes
    TextThenZeros,  // a rule, then zero bytes and more text
    Random,         // 200,000 random bytes without a zero byte
    Sparse,         // a 1 GB sparse file
    Huge,           // 5 MB of text, over the capacity
    DevZero,        // /dev/zero
    Fifo,           // a FIFO without a writer
    Directory,      // the temporary folder itself
    NoReadPermission,
    Missing,
    TurkishName,    // Turkish letters in the name and in the text
};

// The program in the file with the Turkish name: one rule writes ş, the next
// ğ, and the machine halts.
inline const QByteArray kTurkishProgram = "001,0,\xfe,>,002\r\n002,0,\xf0,>,DUR\r\n";

// Makes the file of `kind` in `dir` and sets `path` to the name to open.
// A file without read permission is readable by its owner's writes only, and
// the folder stays reachable by others, so that a test can read it as nobody.
// Returns false when the file could not be made.
inline bool make(Kind kind, const QTemporaryDir &dir, QString *path)
{
    *path = dir.filePath(QStringLiteral("program.vnk"));
    auto write = [&](const QByteArray &bytes) {
        QFile f(*path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    switch (kind) {
    case Kind::Empty:
        return write(QByteArray());
    case Kind::Zeros:
        return write(QByteArray(100000, '\0'));
    case Kind::TextThenZeros:
        return write(QByteArray("001,0,1,>,DUR\0\0garbage", 23));
    case Kind::Random: {
        QByteArray b(200000, '\0');
        QRandomGenerator rng(11);
        for (char &c : b)
            c = char(1 + rng.bounded(255));
        return write(b);
    }
    case Kind::Sparse:
        return write(QByteArray()) && ::truncate(QFile::encodeName(*path).constData(), off_t(1) << 30) == 0;
    case Kind::Huge:
        return write(QByteArray(5 * 1024 * 1024, 'a'));
    case Kind::DevZero:
        *path = QStringLiteral("/dev/zero");
        return true;
    case Kind::Fifo:
        return ::mkfifo(QFile::encodeName(*path).constData(), 0600) == 0;
    case Kind::Directory:
        *path = dir.path();
        return true;
    case Kind::NoReadPermission:
        return write("001,0,1,>,DUR") && QFile::setPermissions(*path, QFileDevice::WriteOwner)
            && ::chmod(QFile::encodeName(dir.path()).constData(), 0711) == 0;
    case Kind::Missing:
        *path = dir.filePath(QStringLiteral("not here.vnk"));
        return true;
    case Kind::TurkishName:
        *path = dir.filePath(QStringLiteral("şık program ğüİ.vnk"));
        return write(kTurkishProgram);
    }
    return false;
}

} // namespace hostile
