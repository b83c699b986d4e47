#include "programfile.h"

#include "linesource.h"
#include "platform/codepage.h"
#include "platform/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cstring>
#include <cerrno>
#include <optional>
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

StreamRead readStream(int fd, qsizetype limit, bool toZero, QByteArray *bytes, int *error)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            *error = errno;
            return StreamRead::Failed;
        }
        if (n == 0)
            return StreamRead::Read;
        const char *nul = toZero ? static_cast<const char *>(memchr(buffer, '\0', size_t(n))) : nullptr;
        const qsizetype keep = nul ? qsizetype(nul - buffer) : qsizetype(n);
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

namespace {

// A file descriptor closed when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd;
};

// Writes every byte at `offset`, going on after an interruption or a short
// write; false at the first write that fails (a full disk, the file size
// limit, an input/output error).
bool writeAll(int fd, const QByteArray &bytes, off_t offset = 0)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(left), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= n;
        offset += n;
    }
    return true;
}

// A file system may take the bytes and find no room for them only when it
// puts them on the disk, so a failed sync is a failed write. One that
// cannot sync at all (a pipe, some special file systems) has nothing to
// report.
bool sync(int fd)
{
    int synced;
    do
        synced = ::fsync(fd);
    while (synced != 0 && errno == EINTR);
    return synced == 0 || errno == EINVAL || errno == ENOTSUP || errno == EROFS;
}

// A folder opened only as a path (it may not be read) cannot be synced.
bool syncFolder(int fd)
{
    return sync(fd) || errno == EBADF;
}

// The whole content of an open file.
std::optional<QByteArray> readAll(int fd)
{
    QByteArray all;
    char buffer[65536];
    for (off_t offset = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return all;
        all.append(buffer, n);
        offset += n;
    }
}

// The name of the program's temporary files beside `base`: hidden, and
// telling whose they are: ".p.vnk.varnok-Ab3xYz" for "p.vnk".
QByteArray temporaryName(const QByteArray &base)
{
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = '.' + base + ".varnok-";
    for (int i = 0; i < 6; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return name;
}

// Creates a new file of the program's temporary name in `folder`, open for
// writing, and sets its name in `name`; -1 when none can be made.
int createNamed(int folder, const QByteArray &base, mode_t mode, QByteArray &name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(base);
        const int fd = ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Gives an unnamed file (O_TMPFILE) the program's temporary name in
// `folder`.
bool linkUnnamed(int fd, int folder, const QByteArray &base, QByteArray &name)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(base);
        int linked = ::linkat(AT_FDCWD, self.constData(), folder, name.constData(), AT_SYMLINK_FOLLOW);
        if (linked != 0 && errno == ENOENT)
            linked = ::linkat(fd, "", folder, name.constData(), AT_EMPTY_PATH);
        if (linked == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Writes the file itself over, from its start, and cuts it to the new
// length: for a folder where no temporary file can be made. A write that
// falls short leaves the file partly written.
void writeInPlace(const QByteArray &native, const QByteArray &bytes, const QString &path)
{
    const Fd fd(::open(native.constData(), O_WRONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd)
        throw platform::EInOutError(cannotCreateMessage(path));
    if (!writeAll(fd.get(), bytes) || ::ftruncate(fd.get(), off_t(bytes.size())) != 0 || !sync(fd.get()))
        throw platform::EInOutError(writeErrorMessage());
}

// A file with more than one name (hard links) is written in place, so that
// every name keeps showing the same file. The old text is first copied
// aside, under the program's temporary name, and synced; on a failure it is
// put back in place, and the copy goes only once the file is whole again,
// old or new. Where no copy can be made (a folder without the right to
// write), the file is written in place without one.
void writeLinked(int folder, const QByteArray &native, const QByteArray &base, const QByteArray &bytes,
                 const QString &path)
{
    const Fd fd(::open(native.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
    if (!fd)
        throw platform::EInOutError(cannotCreateMessage(path));
    const std::optional<QByteArray> old = readAll(fd.get());
    if (!old)
        throw platform::EInOutError(writeErrorMessage());
    // The copy is named only once it is whole, as a new text is.
    QByteArray copyName;
    bool copyNamed = false;
    Fd copy(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (!copy && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        copy.reset(createNamed(folder, base, 0600, copyName));
        copyNamed = bool(copy);
    }
    if (copy) {
        bool made = writeAll(copy.get(), *old) && sync(copy.get());
        if (made && !copyNamed)
            made = copyNamed = linkUnnamed(copy.get(), folder, base, copyName);
        if (!made || !syncFolder(folder)) {
            if (copyNamed)
                ::unlinkat(folder, copyName.constData(), 0);
            throw platform::EInOutError(writeErrorMessage());
        }
    }
    if (writeAll(fd.get(), bytes) && ::ftruncate(fd.get(), off_t(bytes.size())) == 0 && sync(fd.get())) {
        if (copy)
            ::unlinkat(folder, copyName.constData(), 0);
        return;
    }
    const bool putBack = writeAll(fd.get(), *old) && ::ftruncate(fd.get(), off_t(old->size())) == 0 && sync(fd.get());
    if (copy && putBack)
        ::unlinkat(folder, copyName.constData(), 0);
    throw platform::EInOutError(writeErrorMessage());
}

// The file a path names once symbolic links are followed, as far as they
// go: the save replaces the file a link points to, not the link.
QString linkTarget(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? path : info.filePath();
}

} // namespace

void writeProgramFile(const QString &path, const QByteArray &bytes)
{
    const QFileInfo target(linkTarget(path));
    const QByteArray native = QFile::encodeName(target.filePath());
    const QByteArray base = QFile::encodeName(target.fileName());
    if (base.isEmpty())
        throw platform::EInOutError(cannotCreateMessage(path));

    // A folder of that name, a device or a pipe is refused, and so is a
    // file this user may not write.
    struct stat old;
    const bool exists = ::stat(native.constData(), &old) == 0;
    if (!exists && errno != ENOENT)
        throw platform::EInOutError(cannotCreateMessage(path));
    if (exists && (!S_ISREG(old.st_mode) || ::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) != 0))
        throw platform::EInOutError(cannotCreateMessage(path));
    // A folder that may be written but not read is still a place for files;
    // it cannot be synced then.
    const QByteArray folderName = QFile::encodeName(target.path());
    Fd folder(::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder && errno == EACCES)
        folder.reset(::open(folderName.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder)
        throw platform::EInOutError(cannotCreateMessage(path));
    if (exists && old.st_nlink > 1) {
        writeLinked(folder.get(), native, base, bytes, path);
        return;
    }

    // The new text goes into an unnamed file in the same folder, which gets
    // a name only once it is whole and synced, and at once takes the old
    // one's place: a save cut short (killed, a power cut) leaves a named
    // temporary file only in that moment. Where the file system has no
    // unnamed files, the temporary file is named from the start.
    QByteArray name;
    bool named = false;
    Fd file(::openat(folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (!file && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        file.reset(createNamed(folder.get(), base, 0666, name));
        named = bool(file);
    }
    if (!file) {
        // No right to make a file in the folder: the file itself is
        // written, where it may be. No room for one more file is a full
        // disk.
        if (exists && (errno == EACCES || errno == EPERM)) {
            writeInPlace(native, bytes, path);
            return;
        }
        if (errno == ENOSPC || errno == EDQUOT)
            throw platform::EInOutError(writeErrorMessage());
        throw platform::EInOutError(cannotCreateMessage(path));
    }
    const auto fail = [&](const QString &message) {
        if (named)
            ::unlinkat(folder.get(), name.constData(), 0);
        throw platform::EInOutError(message);
    };
    if (!writeAll(file.get(), bytes))
        fail(writeErrorMessage());
    if (exists) {
        // The owner and group stay where this user may set them (root
        // always; another user the group, when a member of it), then the
        // permissions, which a change of owner may have cut.
        struct stat fresh;
        if (::fstat(file.get(), &fresh) == 0 && (fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid)) {
            int owned = ::fchown(file.get(), old.st_uid, old.st_gid);
            if (owned != 0)
                owned = ::fchown(file.get(), uid_t(-1), old.st_gid);
            static_cast<void>(owned);
        }
        if (::fchmod(file.get(), old.st_mode & 07777) != 0)
            fail(cannotCreateMessage(path));
    }
    if (!sync(file.get()))
        fail(writeErrorMessage());
    if (!named && !linkUnnamed(file.get(), folder.get(), base, name))
        fail(cannotCreateMessage(path));
    named = true;
    if (::renameat(folder.get(), name.constData(), folder.get(), base.constData()) != 0)
        fail(cannotCreateMessage(path));
    // The new name is on the disk only once the folder is.
    if (!syncFolder(folder.get()))
        throw platform::EInOutError(writeErrorMessage());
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
