/*
 * Converts between an editor's text and the CR LF bytes of a program file, and reads such files
 * under one capacity limit. Loading from a path opens and vets the descriptor, then shares the
 * stream reader, which bounds the raw bytes first and the measured size second. Failures there
 * leave as EInOutError carrying the message texts built at the top. The two size functions must
 * count exactly as programFileBytes writes, so a change to line break handling in one has to be
 * made in the others.
 */
#include "programfile.h"

#include "linesource.h"
#include "platform/codepage.h"
#include "platform/errors.h"
#include "platform/filename.h"

#include <QFile>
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

// For "a\r\nb\n" the count runs 1, 3, 4, 6, and the final break is taken off again, giving 4.
// Empty text gives 0.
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
            // CR CR is two breaks, but CR before a separator is one, because unifyLineBreaks turns
            // the separator into LF before the bytes are written.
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
    // Whatever follows the first zero byte is not measured, in line with a read that stops there.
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

StreamRead readStream(int fd, qsizetype limit, bool toZero, QByteArray *bytes, int *error)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            // A signal that interrupts the read is no failure; the same read is simply tried
            // again.
            if (errno == EINTR)
                continue;
            *error = errno;
            return StreamRead::Failed;
        }
        if (n == 0)
            return StreamRead::Read;
        const char *nul = toZero ? static_cast<const char *>(memchr(buffer, '\0', size_t(n))) : nullptr;
        const qsizetype keep = nul ? qsizetype(nul - buffer) : qsizetype(n);
        // Checked before appending, so a refused block leaves the bytes gathered so far untouched.
        // Bytes the caller already had in the array count towards the limit, those after a zero
        // byte do not.
        if (bytes->size() + keep > limit)
            return StreamRead::TooLong;
        bytes->append(buffer, keep);
        if (nul)
            return StreamRead::Read;
    }
}

QByteArray readProgramStream(int fd, const QString &name)
{
    // A file measures at least its bytes less its last line break (CR LF at
    // most), so reading stops as soon as it holds more than that.
    constexpr qsizetype mostBytes = ProgramCapacity + 2;
    QByteArray text;
    int error = 0;
    switch (readStream(fd, mostBytes, true, &text, &error)) {
    case StreamRead::Failed:
        throw platform::EInOutError(cannotOpenMessage(name));
    case StreamRead::TooLong:
        throw platform::EInOutError(capacityMessage());
    case StreamRead::Read:
        break;
    }
    // The raw limit alone is not enough, since a bare LF measures two. 200,000 of them pass it as
    // 200,000 bytes but measure 399,998, above 262,144.
    if (programFileSize(text) > ProgramCapacity)
        throw platform::EInOutError(capacityMessage());
    return text;
}

QByteArray readProgramFile(const QString &path)
{
    const QByteArray native = platform::encodeFileName(path);
    // Non-blocking, so that opening a pipe without a writer cannot hang.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw platform::EInOutError(cannotOpenMessage(path));
    // Closes the descriptor on every way out, including the exceptions thrown below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st;
    // Asking the open descriptor rather than the path ensures that the file tested is the one
    // read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        throw platform::EInOutError(cannotOpenMessage(path));
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return readProgramStream(fd, path);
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
            // Skips the LF of a CR LF pair, which would otherwise be written as a second break.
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
    // Joining puts breaks only between lines, so a final one has to be added back below.
    QByteArray joined = splitProgramLines(bytes, &endsWithBreak).join('\n');
    if (endsWithBreak)
        joined += '\n';
    return platform::fromCodePage(joined);
}

} // namespace machine
