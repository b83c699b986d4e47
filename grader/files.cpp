#include "files.h"

#include "text.h"

#include "cli/files.h"

#include "machine/programfile.h"
#include "platform/errors.h"
#include "platform/filename.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace grader {

namespace {

[[noreturn]] void fail(const QString &path, const QString &reason)
{
    throw platform::EInOutError(Text::tr("cannot open %1: %2").arg(path, reason));
}

// The file's type and size, or a failure with the reason.
struct stat statOf(const QString &path)
{
    struct stat st;
    if (::stat(platform::encodeFileName(path).constData(), &st) != 0)
        fail(path, cli::reason(errno));
    if (S_ISDIR(st.st_mode))
        fail(path, Text::tr("it is a folder, not a file"));
    if (S_ISFIFO(st.st_mode))
        fail(path, Text::tr("it is a FIFO, not a file"));
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        fail(path, Text::tr("it is a device, not a file"));
    if (S_ISSOCK(st.st_mode))
        fail(path, Text::tr("it is a socket, not a file"));
    if (!S_ISREG(st.st_mode))
        fail(path, Text::tr("it is not a regular file"));
    return st;
}

} // namespace

QByteArray readStudentProgram(const QString &path)
{
    const struct stat st = statOf(path);
    if (st.st_size > machine::ProgramCapacity)
        fail(path, Text::tr("%1 bytes, more than the %2 a program file may hold")
                       .arg(qint64(st.st_size))
                       .arg(machine::ProgramCapacity));
    // The shared reader takes "-" for standard input; a file of that name
    // is read as the file it is.
    const QByteArray bytes = cli::readProgram(path == QLatin1String("-") ? QStringLiteral("./-") : path);
    // The loader stops at a zero byte; a text file has none.
    if (bytes.size() < st.st_size)
        fail(path, Text::tr("a binary file, not a program: a zero byte at offset %1").arg(bytes.size()));
    return bytes;
}

QByteArray readCaseTable(const QString &path)
{
    const struct stat st = statOf(path);
    if (st.st_size > CaseTableCapacity)
        fail(path, Text::tr("%1 bytes, more than the %2 a case table may hold").arg(qint64(st.st_size)).arg(CaseTableCapacity));
    return cli::readFile(path, CaseTableCapacity);
}

QStringList programsInFolder(const QString &folder)
{
    // Read as bytes, so that a name that is not valid UTF-8 is found too.
    DIR *dir = ::opendir(platform::encodeFileName(folder).constData());
    if (!dir)
        throw platform::EInOutError(Text::tr("cannot read the folder %1").arg(folder));
    QStringList names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.size() > 4 && name.endsWith(".vnk") && name != "." && name != "..")
            names << platform::decodeFileName(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    QStringList paths;
    for (const QString &n : std::as_const(names))
        paths << (folder.endsWith(QLatin1Char('/')) ? folder + n : folder + QLatin1Char('/') + n);
    return paths;
}

} // namespace grader
