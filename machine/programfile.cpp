#include "programfile.h"

#include "linesource.h"
#include "platform/codepage.h"
#include "platform/errors.h"

#include <QFile>
#include <QSaveFile>
#include <cstring>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace machine {

QString cannotOpenMessage(const QString &path)
{
    return QStringLiteral("%1 dosyası açılamıyor.").arg(path);
}

QString cannotCreateMessage(const QString &path)
{
    return QStringLiteral("%1 dosyası yaratılamıyor.").arg(path);
}

QString writeErrorMessage()
{
    return QStringLiteral("Stream yazma hatası.");
}

QString capacityMessage()
{
    return QStringLiteral("Metin, memo kapasitesini aşıyor.");
}

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

} // namespace

qsizetype programSize(QStringView text)
{
    // As programFileBytes counts: CR before another line break is part of
    // that break, a surrogate pair is one character of the code page ("?").
    qsizetype size = 0;
    bool endsWithBreak = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        endsWithBreak = isLineBreak(c);
        if (endsWithBreak) {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] != u'\r' && isLineBreak(text[i + 1]))
                ++i;
            size += 2;
        } else {
            if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
            ++size;
        }
    }
    return endsWithBreak ? size - 2 : size;
}

qsizetype programFileSize(QByteArrayView bytes)
{
    qsizetype size = 0;
    bool endsWithBreak = false;
    for (qsizetype i = 0; i < bytes.size() && bytes[i] != '\0'; ++i) {
        const char c = bytes[i];
        endsWithBreak = c == '\r' || c == '\n';
        if (endsWithBreak) {
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            size += 2;
        } else {
            ++size;
        }
    }
    return endsWithBreak ? size - 2 : size;
}

QByteArray readProgramStream(int fd, const QString &name)
{
    // A file measures at least its bytes less its last line break (CR LF at
    // most), so reading stops as soon as it holds more than that.
    constexpr qsizetype mostBytes = ProgramCapacity + 2;
    QByteArray text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw platform::EInOutError(cannotOpenMessage(name));
        }
        if (n == 0)
            break;
        const char *nul = static_cast<const char *>(memchr(buffer, '\0', size_t(n)));
        const qsizetype keep = nul ? qsizetype(nul - buffer) : qsizetype(n);
        if (text.size() + keep > mostBytes)
            throw platform::EInOutError(capacityMessage());
        text.append(buffer, keep);
        if (nul)
            break;
    }
    if (programFileSize(text) > ProgramCapacity)
        throw platform::EInOutError(capacityMessage());
    return text;
}

QByteArray readProgramFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // Non-blocking, so that opening a pipe without a writer cannot hang.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw platform::EInOutError(cannotOpenMessage(path));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        throw platform::EInOutError(cannotOpenMessage(path));
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return readProgramStream(fd, path);
}

void writeProgramFile(const QString &path, const QByteArray &bytes)
{
    // QSaveFile refuses a folder and a read-only file when it opens, keeps
    // the old file's permissions, and removes its temporary file when it is
    // destroyed without a commit. Unbuffered, so that every write reaches
    // the file at once and a short one (a full disk, the file size limit)
    // shows here: commit() flushes a buffer without telling whether that
    // flush failed, and would put a cut file in the old one's place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw platform::EInOutError(cannotCreateMessage(path));
    if (file.write(bytes) != bytes.size() || file.error() != QFileDevice::NoError)
        throw platform::EInOutError(writeErrorMessage());
    // A file system may take the bytes and find no room for them only when
    // it puts them on the disk; commit() ignores a failed sync.
    int synced;
    do
        synced = ::fsync(file.handle());
    while (synced != 0 && errno == EINTR);
    if (synced != 0 && errno != EINVAL && errno != ENOTSUP)
        throw platform::EInOutError(writeErrorMessage());
    if (!file.commit()) {
        // A failed rename means the new file could not take the old one's
        // place.
        if (file.error() == QFileDevice::RenameError)
            throw platform::EInOutError(cannotCreateMessage(path));
        throw platform::EInOutError(writeErrorMessage());
    }
}

QString unifyLineBreaks(const QString &text)
{
    QString unified = text;
    unified.replace(QChar::ParagraphSeparator, u'\n');
    unified.replace(QChar::LineSeparator, u'\n');
    return unified;
}

QByteArray programFileBytes(const QString &text)
{
    const QByteArray encoded = platform::toCodePage(unifyLineBreaks(text));
    QByteArray bytes;
    bytes.reserve(encoded.size() + encoded.count('\n') + 1);
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c == '\r' || c == '\n') {
            bytes.append("\r\n", 2);
            if (c == '\r' && i + 1 < encoded.size() && encoded[i + 1] == '\n')
                ++i;
        } else {
            bytes.append(c);
        }
    }
    return bytes;
}

QString programFileText(const QByteArray &bytes)
{
    // The code page has one byte per character, so the lines can be joined
    // as bytes and the whole text decoded in one go.
    bool endsWithBreak = false;
    QByteArray joined = splitProgramLines(bytes, &endsWithBreak).join('\n');
    if (endsWithBreak)
        joined += '\n';
    return platform::fromCodePage(joined);
}

} // namespace machine
