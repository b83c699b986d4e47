#include "filewriter.h"

#include "filename.h"

#include <QFile>
#include <QRandomGenerator>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform {

bool writeAll(int fd, QByteArrayView bytes, int *error)
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (error)
                *error = n < 0 ? errno : ENOSPC;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

namespace {

// The same from the file's start, whatever its offset.
bool pwriteAll(int fd, QByteArrayView bytes, int *error)
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    off_t offset = 0;
    while (left > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(left), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *error = n < 0 ? errno : ENOSPC;
            return false;
        }
        data += n;
        left -= n;
        offset += n;
    }
    return true;
}

// A file system may take the bytes and find no room for them only when it
// puts them on the disk, so a failed sync of a regular file is a failed
// write. One that cannot sync at all (some special file systems) has
// nothing to report.
bool sync(int fd, int *error)
{
    int synced;
    do
        synced = ::fsync(fd);
    while (synced != 0 && errno == EINTR);
    if (synced == 0 || errno == EINVAL || errno == ENOTSUP || errno == EROFS)
        return true;
    *error = errno;
    return false;
}

// A folder opened only as a path (it may not be read) cannot be synced.
bool syncFolder(int fd, int *error)
{
    int ignored = 0;
    if (sync(fd, &ignored) || ignored == EBADF)
        return true;
    *error = ignored;
    return false;
}

// A temporary file is handed to the disk as it grows, this much at a time,
// so that the sync before the rename finds little left to write: a report
// of hundreds of megabytes otherwise waits for all of it at the end.
constexpr qint64 WritebackStep = 8 * 1024 * 1024;

// An old file at least this large has its cached pages dropped while the
// new one is written. The rename frees the replaced file, and freeing the
// pages of a few hundred megabytes takes tens of milliseconds; a small
// file's pages are freed at once.
constexpr off_t DropPagesFrom = 8 * 1024 * 1024;

// Drops the pages of `target` from the cache. Its bytes are not touched:
// the file, on the disk, stays as it is, and a reader reads it from there.
void dropCachedPages(const QByteArray &target)
{
    const int fd = ::open(target.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

// The whole content of an open file, from its start.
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

// The names of the temporary files a signal handler removes: fixed slots
// that need no allocation to be read.
struct TemporarySlot {
    std::atomic<bool> used{false};
    int folder = -1;
    char name[256] = {};
};
constexpr int SlotCount = 32;
TemporarySlot pending[SlotCount];

int takeSlot(int folder, const QByteArray &name)
{
    if (name.size() >= qsizetype(sizeof pending[0].name))
        return -1;
    for (int i = 0; i < SlotCount; ++i) {
        bool expected = false;
        if (pending[i].used.load() || !pending[i].used.compare_exchange_strong(expected, true))
            continue;
        // Marked used before it is filled; an empty name removes nothing.
        pending[i].name[0] = '\0';
        pending[i].folder = folder;
        std::memcpy(pending[i].name, name.constData(), size_t(name.size()) + 1);
        return i;
    }
    return -1;
}

void releaseSlot(int slot)
{
    if (slot < 0)
        return;
    pending[slot].name[0] = '\0';
    pending[slot].used.store(false);
}

// The name of the program's temporary files beside `base`: hidden, and
// telling whose they are: ".p.vnk.varnok-Ab3xYz" for "p.vnk".
QByteArray temporaryName(const QByteArray &base)
{
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // A long name is cut so that the temporary one still fits a folder entry.
    QByteArray name = '.' + base.left(200) + ".varnok-";
    for (int i = 0; i < 6; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return name;
}

// Creates a new file of the program's temporary name in `folder`, mode
// 0600, open for reading and writing, and sets its name in `name`; -1 when
// none can be made.
int createNamed(int folder, const QByteArray &base, QByteArray &name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(base);
        const int fd = ::openat(folder, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Gives an unnamed file (O_TMPFILE) the name `name` in `folder`.
int linkUnnamedAs(int fd, int folder, const QByteArray &name)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    int linked = ::linkat(AT_FDCWD, self.constData(), folder, name.constData(), AT_SYMLINK_FOLLOW);
    if (linked != 0 && errno == ENOENT)
        linked = ::linkat(fd, "", folder, name.constData(), AT_EMPTY_PATH);
    return linked == 0 ? 0 : errno;
}

// An unnamed temporary file in `folder`, or a named one where the file
// system has no unnamed files; -1 with errno when neither can be made.
int createTemporary(int folder, const QByteArray &base, QByteArray &name)
{
    name.clear();
    const int fd = ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return fd;
    return createNamed(folder, base, name);
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    if (slash == 0)
        return "/";
    return path.left(slash);
}

QByteArray nameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// The descriptor behind /dev/stdout, /dev/fd/N, /proc/self/fd/N and this
// process's /proc/PID/fd/N, or -1.
int ownDescriptor(const QByteArray &path)
{
    if (path == "/dev/stdin")
        return 0;
    if (path == "/dev/stdout")
        return 1;
    if (path == "/dev/stderr")
        return 2;
    const QByteArray prefixes[] = {"/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/",
                                   "/proc/" + QByteArray::number(::getpid()) + "/fd/"};
    for (const QByteArray &prefix : prefixes) {
        if (!path.startsWith(prefix))
            continue;
        bool ok = false;
        const int fd = path.mid(prefix.size()).toInt(&ok);
        if (ok && fd >= 0)
            return fd;
    }
    return -1;
}

// Where a path leads once its symbolic links are followed.
struct Resolved {
    enum Kind { File, OwnDescriptor, Kernel, Refused, Failed } kind = File;
    QByteArray target;
    int descriptor = -1;
    int error = 0;
};

// Whether the kernel's protected_symlinks rule forbids following `link`,
// whose status is `st`: a link in a sticky folder that anyone may write,
// owned neither by this user nor by the folder's owner.
bool protectedLink(const QByteArray &link, const struct stat &st)
{
    struct stat folder;
    if (::stat(folderOf(link).constData(), &folder) != 0)
        return false;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return shared && st.st_uid != ::geteuid() && st.st_uid != folder.st_uid;
}

// Follows the links of the last part of `path` as the kernel would (the
// folders on the way are the kernel's to follow). A link into /proc is
// left to the kernel, which knows what the fd links there stand for.
Resolved resolve(const QByteArray &path)
{
    Resolved r;
    QByteArray current = path;
    for (int depth = 0; depth < 40; ++depth) {
        if (const int fd = ownDescriptor(current); fd >= 0) {
            r.kind = Resolved::OwnDescriptor;
            r.descriptor = fd;
            r.target = current;
            return r;
        }
        if (current.startsWith("/proc/")) {
            r.kind = Resolved::Kernel;
            r.target = current;
            return r;
        }
        struct stat st;
        if (::lstat(current.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            r.target = current;
            return r;
        }
        if (protectedLink(current, st)) {
            r.kind = Resolved::Refused;
            r.error = EACCES;
            return r;
        }
        QByteArray link(qsizetype(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(current.constData(), link.data(), size_t(link.size()));
        if (n < 0 || n >= link.size()) {
            r.kind = Resolved::Failed;
            r.error = n < 0 ? errno : ENAMETOOLONG;
            return r;
        }
        link.truncate(n);
        current = link.startsWith('/') ? link : folderOf(current) + '/' + link;
    }
    r.kind = Resolved::Failed;
    r.error = ELOOP;
    return r;
}

// The permissions new files get: 0666 less the umask, read without
// changing it where the system tells it.
mode_t newFileMode()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:"))
                continue;
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return mode_t(0666 & ~mask);
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mode_t(0666 & ~mask);
}

// The names of a file's extended attributes; `fd` >= 0 asks the open file,
// otherwise the path (not following a link).
std::optional<QList<QByteArray>> attributeNames(int fd, const QByteArray &path)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        const ssize_t size = fd >= 0 ? ::flistxattr(fd, nullptr, 0) : ::llistxattr(path.constData(), nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? std::optional<QList<QByteArray>>(QList<QByteArray>()) : std::nullopt;
        QByteArray list(size, '\0');
        const ssize_t got = fd >= 0 ? ::flistxattr(fd, list.data(), size_t(size))
                                    : ::llistxattr(path.constData(), list.data(), size_t(size));
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0)
            return std::nullopt;
        list.truncate(got);
        QList<QByteArray> names = list.split('\0');
        names.removeAll(QByteArray());
        return names;
    }
    return std::nullopt;
}

std::optional<QByteArray> attributeValue(const QByteArray &path, const QByteArray &name)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        const ssize_t size = ::lgetxattr(path.constData(), name.constData(), nullptr, 0);
        if (size < 0)
            return std::nullopt;
        QByteArray value(size, '\0');
        const ssize_t got = ::lgetxattr(path.constData(), name.constData(), value.data(), size_t(size));
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0)
            return std::nullopt;
        value.truncate(got);
        return value;
    }
    return std::nullopt;
}

// Gives the temporary file `fd` the old file's owner, group, permissions,
// ACL and extended attributes; false when any of them cannot be given.
// The owner goes first (a change of owner clears the set-user-ID bit and a
// file capability), then the permissions, then the attributes: an access
// ACL sets the group bits to its mask, as they were on the old file.
bool copyMetadata(int fd, const QByteArray &target, const struct stat &old)
{
    struct stat fresh;
    if (::fstat(fd, &fresh) != 0)
        return false;
    if ((fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    if (::fchmod(fd, old.st_mode & 07777) != 0)
        return false;
    const std::optional<QList<QByteArray>> names = attributeNames(-1, target);
    if (!names)
        return false;
    // What the folder's default ACL gave the new file, the old one may lack.
    if (const std::optional<QList<QByteArray>> own = attributeNames(fd, QByteArray())) {
        for (const QByteArray &name : *own) {
            if (!names->contains(name) && ::fremovexattr(fd, name.constData()) != 0)
                return false;
        }
    }
    for (const QByteArray &name : *names) {
        const std::optional<QByteArray> value = attributeValue(target, name);
        if (!value || ::fsetxattr(fd, name.constData(), value->constData(), size_t(value->size()), 0) != 0)
            return false;
    }
    return true;
}

} // namespace

FileWriter::FileWriter(QString path, WriteOptions options)
    : m_path(std::move(path)), m_options(options)
{
}

FileWriter::~FileWriter()
{
    discard();
}

bool FileWriter::fail(WriteFailure failure, int error)
{
    if (m_failure == WriteFailure::None) {
        m_failure = failure;
        m_error = error;
    }
    discard();
    return false;
}

void FileWriter::forgetTemporary()
{
    if (!m_tempName.isEmpty() && m_folder >= 0)
        ::unlinkat(m_folder, m_tempName.constData(), 0);
    m_tempName.clear();
    releaseSlot(m_slot);
    m_slot = -1;
}

void FileWriter::joinDropping()
{
    if (m_dropping.joinable())
        m_dropping.join();
}

void FileWriter::discard()
{
    joinDropping();
    forgetTemporary();
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_folder >= 0)
        ::close(m_folder);
    m_fd = m_folder = -1;
    m_staged.clear();
    if (m_mode != Mode::Closed)
        m_mode = Mode::Done;
}

bool FileWriter::open()
{
    const QByteArray native = encodeFileName(m_path);
    if (native.isEmpty() || native.endsWith('/'))
        return fail(WriteFailure::CannotCreate, EISDIR);
    const Resolved r = resolve(native);
    switch (r.kind) {
    case Resolved::Refused:
    case Resolved::Failed:
        return fail(WriteFailure::CannotCreate, r.error);
    case Resolved::OwnDescriptor:
        if (!m_options.special)
            return fail(WriteFailure::CannotCreate, EINVAL);
        // Written at the descriptor's own offset and in its own mode, as a
        // shell's redirection set it up.
        m_fd = ::fcntl(r.descriptor, F_DUPFD_CLOEXEC, 3);
        if (m_fd < 0)
            return fail(WriteFailure::CannotCreate, errno);
        m_mode = Mode::Special;
        return true;
    case Resolved::Kernel: {
        if (!m_options.special)
            return fail(WriteFailure::CannotCreate, EINVAL);
        struct stat st;
        const bool regular = ::stat(r.target.constData(), &st) == 0 && S_ISREG(st.st_mode);
        m_fd = ::open(r.target.constData(), O_WRONLY | O_CLOEXEC | (regular ? O_TRUNC : 0));
        if (m_fd < 0)
            return fail(WriteFailure::CannotCreate, errno);
        m_mode = Mode::Special;
        return true;
    }
    case Resolved::File:
        break;
    }
    m_target = r.target;
    m_base = nameOf(m_target);
    if (m_base.isEmpty() || m_base == "." || m_base == "..")
        return fail(WriteFailure::CannotCreate, EISDIR);

    struct stat old;
    m_exists = ::lstat(m_target.constData(), &old) == 0;
    if (!m_exists && errno != ENOENT)
        return fail(WriteFailure::CannotCreate, errno);
    if (m_exists && !S_ISREG(old.st_mode)) {
        if (S_ISDIR(old.st_mode) || !m_options.special)
            return fail(WriteFailure::CannotCreate, S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
        // A device, a FIFO or a socket: opened as it is, waiting for a
        // FIFO's reader as any writer does.
        m_fd = ::open(m_target.constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
        if (m_fd < 0)
            return fail(WriteFailure::CannotCreate, errno);
        m_mode = Mode::Special;
        return true;
    }
    if (m_exists && ::faccessat(AT_FDCWD, m_target.constData(), W_OK, AT_EACCESS) != 0)
        return fail(WriteFailure::CannotCreate, errno);

    // A folder that may be written but not read is still a place for files;
    // it cannot be synced then.
    const QByteArray folderName = folderOf(m_target);
    m_folder = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0 && errno == EACCES)
        m_folder = ::open(folderName.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0)
        return fail(WriteFailure::CannotCreate, errno);

    if (m_exists) {
        // A file with more than one name stays one file under all of them;
        // in a sticky folder only its owner (or the folder's) may rename
        // over another user's file.
        struct stat folder;
        const bool sticky = ::fstat(m_folder, &folder) == 0 && (folder.st_mode & S_ISVTX);
        const uid_t me = ::geteuid();
        if (old.st_nlink > 1 || (sticky && me != 0 && old.st_uid != me && folder.st_uid != me)) {
            m_mode = Mode::InPlace;
            return true;
        }
    }
    m_fd = createTemporary(m_folder, m_base, m_tempName);
    if (m_fd < 0) {
        const int error = errno;
        // No right to make a file in the folder: the file itself is
        // written, where it may be. No room for one more file is a full
        // disk.
        if (m_exists && (error == EACCES || error == EPERM || error == EROFS)) {
            m_mode = Mode::InPlace;
            return true;
        }
        return fail(error == ENOSPC || error == EDQUOT ? WriteFailure::WriteFailed : WriteFailure::CannotCreate, error);
    }
    if (!m_tempName.isEmpty())
        m_slot = takeSlot(m_folder, m_tempName);
    m_mode = Mode::Temporary;
    if (m_exists && old.st_size >= DropPagesFrom) {
        try {
            m_dropping = std::thread(dropCachedPages, m_target);
        } catch (const std::system_error &) {
            // No thread to spare: the rename frees the pages.
        }
    }
    return true;
}

bool FileWriter::write(QByteArrayView bytes)
{
    switch (m_mode) {
    case Mode::Special:
    case Mode::Temporary: {
        int error = 0;
        if (!writeAll(m_fd, bytes, &error))
            return fail(WriteFailure::WriteFailed, error);
        if (m_mode == Mode::Temporary) {
            // Only a start: what fails on the way to the disk is reported
            // by the sync before the rename, which every byte must pass.
            m_written += bytes.size();
            if (m_written - m_kicked >= WritebackStep) {
                ::sync_file_range(m_fd, m_kicked, m_written - m_kicked, SYNC_FILE_RANGE_WRITE);
                m_kicked = m_written;
            }
        }
        return true;
    }
    case Mode::InPlace:
        m_staged.append(bytes.data(), bytes.size());
        return true;
    case Mode::Closed:
    case Mode::Done:
        break;
    }
    return m_failure == WriteFailure::None ? fail(WriteFailure::WriteFailed, EBADF) : false;
}

bool FileWriter::commit()
{
    switch (m_mode) {
    case Mode::Special: {
        const int fd = m_fd;
        m_fd = -1;
        const bool closed = ::close(fd) == 0 || errno == EINTR;
        const int error = errno;
        m_mode = Mode::Done;
        return closed || fail(WriteFailure::WriteFailed, error);
    }
    case Mode::Temporary:
        return commitTemporary();
    case Mode::InPlace: {
        const QByteArray staged = std::move(m_staged);
        return commitInPlace(staged);
    }
    case Mode::Closed:
    case Mode::Done:
        break;
    }
    return m_failure == WriteFailure::None ? fail(WriteFailure::WriteFailed, EBADF) : false;
}

bool FileWriter::commitTemporary()
{
    // The old file's pages are dropped before anything is done to it, and
    // never from the new file that takes its name.
    joinDropping();
    int error = 0;
    if (!sync(m_fd, &error))
        return fail(WriteFailure::WriteFailed, error);
    struct stat old;
    const bool exists = ::lstat(m_target.constData(), &old) == 0 && S_ISREG(old.st_mode);
    if (exists) {
        if (!copyMetadata(m_fd, m_target, old)) {
            // What cannot be carried over to a new file stays with the old
            // one: the text is written into it instead.
            const std::optional<QByteArray> text = readAll(m_fd);
            forgetTemporary();
            if (!text)
                return fail(WriteFailure::WriteFailed, errno);
            return commitInPlace(*text);
        }
    } else if (::fchmod(m_fd, newFileMode()) != 0) {
        return fail(WriteFailure::CannotCreate, errno);
    }

    // A new name is given to the unnamed file at once; an old file is
    // replaced through a temporary name, as a link cannot replace.
    bool placed = false;
    if (m_tempName.isEmpty() && !exists) {
        const int linked = linkUnnamedAs(m_fd, m_folder, m_base);
        if (linked != 0 && linked != EEXIST)
            return fail(WriteFailure::CannotCreate, linked);
        placed = linked == 0;
    }
    if (!placed && m_tempName.isEmpty()) {
        for (int attempt = 0;; ++attempt) {
            const QByteArray name = temporaryName(m_base);
            m_slot = takeSlot(m_folder, name);
            const int linked = linkUnnamedAs(m_fd, m_folder, name);
            if (linked == 0) {
                m_tempName = name;
                break;
            }
            releaseSlot(m_slot);
            m_slot = -1;
            if (linked != EEXIST || attempt == 100)
                return fail(WriteFailure::CannotCreate, linked);
        }
    }
    if (!placed) {
        if (::renameat(m_folder, m_tempName.constData(), m_folder, m_base.constData()) != 0)
            return fail(WriteFailure::CannotCreate, errno);
        m_tempName.clear();
        releaseSlot(m_slot);
        m_slot = -1;
    }
    // The new name is on the disk only once the folder is.
    const bool synced = syncFolder(m_folder, &error);
    discard();
    return synced || fail(WriteFailure::WriteFailed, error);
}

// The file itself is written over, from its start, and cut to the new
// length. Its old text is first copied aside, under the program's temporary
// name, and synced; on a failure it is put back, and the copy goes only once
// the file is whole again, old or new. Where no copy can be made (a folder
// without the right to write), the old text is kept in memory only.
bool FileWriter::commitInPlace(const QByteArray &bytes)
{
    m_mode = Mode::InPlace;
    int error = 0;
    int fd = ::open(m_target.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    std::optional<QByteArray> old;
    if (fd >= 0) {
        old = readAll(fd);
        if (!old) {
            error = errno;
            ::close(fd);
            return fail(WriteFailure::WriteFailed, error);
        }
    } else if (errno == EACCES) {
        fd = ::open(m_target.constData(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    }
    if (fd < 0)
        return fail(WriteFailure::CannotCreate, errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return fail(WriteFailure::CannotCreate, EINVAL);

    if (old) {
        QByteArray copyName;
        const int copy = createTemporary(m_folder, m_base, copyName);
        if (copy >= 0) {
            m_tempName = copyName;
            if (!copyName.isEmpty())
                m_slot = takeSlot(m_folder, copyName);
            bool made = pwriteAll(copy, *old, &error) && sync(copy, &error);
            if (made && copyName.isEmpty()) {
                // The copy is named only once it is whole.
                for (int attempt = 0; attempt < 100; ++attempt) {
                    const QByteArray name = temporaryName(m_base);
                    const int linked = linkUnnamedAs(copy, m_folder, name);
                    if (linked == 0) {
                        m_tempName = name;
                        m_slot = takeSlot(m_folder, name);
                        break;
                    }
                    if (linked != EEXIST) {
                        error = linked;
                        break;
                    }
                }
                made = !m_tempName.isEmpty();
            }
            ::close(copy);
            if (!made || !syncFolder(m_folder, &error))
                return fail(WriteFailure::WriteFailed, error);
        }
    }
    if (pwriteAll(fd, bytes, &error) && ::ftruncate(fd, off_t(bytes.size())) == 0 && sync(fd, &error)) {
        discard();
        return true;
    }
    if (error == 0)
        error = errno;
    if (old) {
        int ignored = 0;
        const bool putBack = pwriteAll(fd, *old, &ignored) && ::ftruncate(fd, off_t(old->size())) == 0
            && sync(fd, &ignored);
        if (!putBack) {
            // The old text waits whole beside the file.
            m_tempName.clear();
            releaseSlot(m_slot);
            m_slot = -1;
        }
    }
    return fail(WriteFailure::WriteFailed, error);
}

bool writeFile(const QString &path, QByteArrayView bytes, const WriteOptions &options, WriteFailure *failure,
               int *error)
{
    FileWriter writer(path, options);
    const bool written = writer.open() && writer.write(bytes) && writer.commit();
    if (failure)
        *failure = writer.failure();
    if (error)
        *error = writer.error();
    return written;
}

void removeTemporaryFiles() noexcept
{
    for (TemporarySlot &slot : pending) {
        if (slot.used.load() && slot.name[0] != '\0')
            ::unlinkat(slot.folder, slot.name, 0);
    }
}

namespace {

void removeAndEnd(int signal)
{
    removeTemporaryFiles();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

} // namespace

void removeTemporaryFilesOnSignals()
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal the program was started to ignore stays ignored.
        struct sigaction old {};
        if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = removeAndEnd;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

std::optional<FileIdentity> fileIdentity(const QString &path)
{
    const QByteArray native = encodeFileName(path);
    FileIdentity id;
    struct stat st;
    if (::stat(native.constData(), &st) == 0) {
        id.device = st.st_dev;
        id.inode = st.st_ino;
        id.special = !S_ISREG(st.st_mode);
        return id;
    }
    const Resolved r = resolve(native);
    if (r.kind != Resolved::File)
        return std::nullopt;
    if (::stat(folderOf(r.target).constData(), &st) != 0)
        return std::nullopt;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.name = nameOf(r.target);
    return id;
}

bool isStandardOutput(const QString &path)
{
    struct stat out;
    struct stat named;
    return ::fstat(STDOUT_FILENO, &out) == 0 && ::stat(encodeFileName(path).constData(), &named) == 0
        && out.st_dev == named.st_dev && out.st_ino == named.st_ino;
}

bool sameFile(const QString &output, const QString &other)
{
    const std::optional<FileIdentity> a = fileIdentity(output);
    const std::optional<FileIdentity> b = fileIdentity(other);
    return a && b && !a->special && !b->special && *a == *b;
}

} // namespace platform
