#pragma once
// The one way the programs write a file: Save, the grader's reports and the
// graph's pictures.
//
// A regular file, or a name that does not exist yet, is replaced so that it
// is at any moment either the old file, whole, or the new one, whole: the
// bytes go to a temporary file in the same folder, made with mode 0600 (an
// unnamed one where the file system has them), written with every write
// checked and synced; it then takes the old file's permissions, owner,
// group, ACL and other extended attributes, takes its place by a rename,
// and the folder is synced. Where any of these cannot be copied (another
// user's file, an attribute this user may not set), where the file has more
// than one name, or where no temporary file can be made (a folder without
// the right to write), the file is written in place instead, every write
// checked, its old text kept aside until the new one is whole.
//
// A large file is handed to the disk as it is written, a few megabytes at a
// time, and the cached pages of a large old file are dropped meanwhile (its
// bytes stay as they are), so that the sync and the rename at the end have
// little left to do.
//
// Anything else (a character or block device, a FIFO, a socket, standard
// output through /dev/stdout or a /proc/self/fd link) is written plainly, in
// order; it is never synced as a test of the write, and never removed.
// Nothing the writer did not create is ever removed.
//
// A symbolic link is followed, as the kernel follows it on open, but in a
// sticky folder that anyone may write (/tmp) a link owned neither by this
// user nor by the folder's owner is refused, as the kernel's
// protected_symlinks rule refuses it.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <sys/types.h>
#include <thread>

namespace platform {

// Why a write did not happen.
enum class WriteFailure {
    None,
    // The file could not be made or opened for writing: no such folder, no
    // right to write, a folder of that name, a refused link, a device where
    // devices are not allowed.
    CannotCreate,
    // The bytes did not all reach the file: a full disk, the file size
    // limit, an input/output error, a reader that went away.
    WriteFailed,
};

struct WriteOptions {
    // Devices, FIFOs, sockets and /proc fd links are written plainly. When
    // false they are refused with CannotCreate (the editor's Save, which
    // must not wait on a FIFO without a reader).
    bool special = true;
};

// A file written in pieces and put in place only by commit(). Dropped
// without commit() (or after a failure), it leaves the old file as it was
// and removes its temporary file. What went to a device or a FIFO is gone
// there as soon as it is written.
class FileWriter {
public:
    explicit FileWriter(QString path, WriteOptions options = {});
    ~FileWriter();
    FileWriter(const FileWriter &) = delete;
    FileWriter &operator=(const FileWriter &) = delete;

    // Opens the file or its temporary file; false with failure() set.
    bool open();
    // Appends `bytes`; false with failure() set at the first write that
    // falls short. Further writes after a failure do nothing.
    bool write(QByteArrayView bytes);
    // Puts the written text in the file's place; false with failure() set.
    bool commit();
    // Forgets what was written and removes the temporary file.
    void discard();

    const QString &path() const { return m_path; }
    WriteFailure failure() const { return m_failure; }
    // The system's error number behind the failure, or 0.
    int error() const { return m_error; }
    // Whether the path is written plainly (a device, a FIFO, a socket, an
    // fd link) rather than replaced.
    bool isSpecial() const { return m_mode == Mode::Special; }

private:
    enum class Mode { Closed, Special, Temporary, InPlace, Done };
    bool fail(WriteFailure failure, int error);
    bool commitTemporary();
    bool commitInPlace(const QByteArray &bytes);
    void forgetTemporary();
    // Waits until the old file's cached pages are dropped, if they are
    // being dropped.
    void joinDropping();

    QString m_path;
    WriteOptions m_options;
    Mode m_mode = Mode::Closed;
    WriteFailure m_failure = WriteFailure::None;
    int m_error = 0;
    int m_fd = -1;
    int m_folder = -1;
    // The resolved file (no link) and its name in the folder.
    QByteArray m_target;
    QByteArray m_base;
    bool m_exists = false;
    // The temporary file's name in the folder, when it has one, and its slot
    // among the names a signal handler removes.
    QByteArray m_tempName;
    int m_slot = -1;
    // The text of an in-place write, kept until commit().
    QByteArray m_staged;
    // Of a temporary file: the bytes written, and how far the system was
    // asked to start writing them to the disk.
    qint64 m_written = 0;
    qint64 m_kicked = 0;
    // Drops the cached pages of a large old file while the new one is
    // written, so that the rename does not have to.
    std::thread m_dropping;
};

// Writes every byte to the descriptor, going on after an interruption or a
// short write; false at the first write that fails (a full disk, the file
// size limit, an input/output error, a pipe without a reader), with the
// system's error number in `error` when it is given.
bool writeAll(int fd, QByteArrayView bytes, int *error = nullptr);

// Writes `bytes` as the file `path` in one go (open, write, commit).
bool writeFile(const QString &path, QByteArrayView bytes, const WriteOptions &options = {},
               WriteFailure *failure = nullptr, int *error = nullptr);

// Removes the temporary files of every writer not yet committed. Safe in a
// signal handler: a program that is interrupted (SIGINT, SIGTERM, a lost
// standard output) calls it before it ends, so that it leaves nothing behind.
// An unnamed temporary file goes with the process anyway.
void removeTemporaryFiles() noexcept;
// Has SIGINT, SIGTERM and SIGHUP remove the temporary files before they end
// the program as they would have.
void removeTemporaryFilesOnSignals();

// Which file a path names, for telling whether two paths are one file: the
// device and inode of the file, links followed; for a name that does not
// exist yet, the device and inode of its folder and the name.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    QByteArray name;
    // Neither a regular file nor a new name: a device, a FIFO, a socket,
    // a folder. Writing to one of them does not destroy another file.
    bool special = false;
    bool operator==(const FileIdentity &other) const
    {
        return device == other.device && inode == other.inode && name == other.name;
    }
};
// The identity of `path`, or nothing when neither it nor its folder exists.
std::optional<FileIdentity> fileIdentity(const QString &path);
// Whether writing `output` would overwrite the regular file `other`
// (the same device and inode, through hard and symbolic links), or two
// outputs name the same new file.
bool sameFile(const QString &output, const QString &other);

// Whether `path` names what standard output is open on (/dev/stdout, a
// link to /proc/self/fd/1, the terminal or the FIFO it goes to).
bool isStandardOutput(const QString &path);

} // namespace platform
