// The file writer every program writes with, on real file systems: devices
// made with mknod in a temporary folder, a FIFO with a reader, a link to an
// open descriptor in /proc, a full tmpfs; the ACL and extended attributes
// of a replaced file as getfacl and getfattr read them; the kernel's rule
// for links in sticky shared folders; telling two names of one file apart
// from two files.

#include <QTest>

#include "platform/filename.h"
#include "platform/filewriter.h"
#include "support/devicenode.h"
#include "support/fullfilesystem.h"
#include "support/rawfile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

enum class Kind { NewName, Regular, NullDevice, FullDevice, Fifo, ProcFdLink, DanglingLink };
Q_DECLARE_METATYPE(Kind)

namespace {

using rawfile::readRaw;
using rawfile::writeRaw;

QByteArray enc(const QString &path)
{
    return QFile::encodeName(path);
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

struct stat statOf(const QString &path)
{
    struct stat st {};
    ::lstat(enc(path).constData(), &st);
    return st;
}

// Runs `action` in a child process as the user `uid` (and its group) and
// gives its exit status, or -1.
int asUser(uid_t uid, const std::function<int()> &action)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(gid_t(uid)) != 0 || ::setuid(uid) != 0)
            _exit(100);
        _exit(action());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The output of a command, or "<failed>" when it did not run to success.
QByteArray run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QByteArrayLiteral("<failed>");
    return p.readAllStandardOutput();
}

} // namespace

class TestFileWriter : public QObject {
    Q_OBJECT

private slots:
    // Every kind of place an output may name: a file is replaced, a device
    // or a FIFO or an open descriptor is written plainly and kept, and the
    // writer says when the bytes did not arrive.
    void kinds_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("written");
        QTest::newRow("new name") << Kind::NewName << true;
        QTest::newRow("regular file") << Kind::Regular << true;
        QTest::newRow("null device") << Kind::NullDevice << true;
        QTest::newRow("full device") << Kind::FullDevice << false;
        QTest::newRow("fifo with a reader") << Kind::Fifo << true;
        QTest::newRow("link to /proc/self/fd") << Kind::ProcFdLink << true;
        QTest::newRow("dangling link") << Kind::DanglingLink << true;
    }
    void kinds()
    {
        QFETCH(Kind, kind);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out"));
        QByteArray text;
        for (int i = 0; i < 20000; ++i)
            text += "satır " + QByteArray::number(i) + '\n';
        int pipeFds[2] = {-1, -1};
        QByteArray received;
        std::thread reader;
        const auto readAll = [&received](int fd) {
            char buffer[4096];
            for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
                received.append(buffer, n);
            ::close(fd);
        };
        switch (kind) {
        case Kind::NewName:
            break;
        case Kind::Regular:
            QVERIFY(writeRaw(path, "eski"));
            break;
        case Kind::NullDevice:
        case Kind::FullDevice:
            if (const QString why = devicenode::make(path, kind == Kind::NullDevice ? devicenode::Device::Null
                                                                                     : devicenode::Device::Full);
                !why.isEmpty())
                QSKIP(qPrintable(why));
            break;
        case Kind::Fifo:
            QCOMPARE(::mkfifo(enc(path).constData(), 0600), 0);
            reader = std::thread([&] { readAll(::open(enc(path).constData(), O_RDONLY)); });
            break;
        case Kind::ProcFdLink:
            QCOMPARE(::pipe(pipeFds), 0);
            QCOMPARE(::symlink(("/proc/self/fd/" + QByteArray::number(pipeFds[1])).constData(), enc(path).constData()), 0);
            reader = std::thread([&] { readAll(pipeFds[0]); });
            break;
        case Kind::DanglingLink:
            QCOMPARE(::symlink("hedef", enc(path).constData()), 0);
            break;
        }
        const struct stat before = statOf(path);

        platform::WriteFailure failure = platform::WriteFailure::None;
        const bool ok = platform::writeFile(path, text, {}, &failure);
        if (pipeFds[1] >= 0)
            ::close(pipeFds[1]);
        if (reader.joinable())
            reader.join();
        QCOMPARE(ok, written);
        QCOMPARE(failure, written ? platform::WriteFailure::None : platform::WriteFailure::WriteFailed);

        const struct stat after = statOf(path);
        switch (kind) {
        case Kind::NewName:
        case Kind::Regular:
            QCOMPARE(readRaw(path), text);
            QCOMPARE(entries(dir.path()), QStringList(QStringLiteral("out")));
            break;
        case Kind::DanglingLink:
            QVERIFY(S_ISLNK(after.st_mode));
            QCOMPARE(readRaw(dir.filePath(QStringLiteral("hedef"))), text);
            break;
        case Kind::NullDevice:
        case Kind::FullDevice:
        case Kind::Fifo:
        case Kind::ProcFdLink:
            // The node or the link is the very one that was there.
            QCOMPARE(after.st_ino, before.st_ino);
            QCOMPARE(after.st_mode, before.st_mode);
            QCOMPARE(after.st_rdev, before.st_rdev);
            QCOMPARE(entries(dir.path()), QStringList(QStringLiteral("out")));
            if (kind == Kind::Fifo || kind == Kind::ProcFdLink)
                QCOMPARE(received, text);
            break;
        }
    }

    // A file replaced keeps what getfacl and getfattr show of it: its named
    // users and mask, its user attributes, its permissions and owner; the
    // group gains nothing from the mask.
    void keepsAclAndAttributes()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("setfacl")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("getfattr")).isEmpty())
            QSKIP("setfacl and getfattr (Debian's acl and attr) are not installed");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.vnk"));
        QVERIFY(writeRaw(path, "eski"));
        QCOMPARE(::chmod(enc(path).constData(), 0640), 0);
        if (::setxattr(enc(path).constData(), "user.note", "ogretmen", 8, 0) != 0)
            QSKIP("this file system has no user attributes");
        QCOMPARE(run(QStringLiteral("setfacl"), {QStringLiteral("-m"), QStringLiteral("u:65534:rw-"), path}), QByteArray());
        const QByteArray acl = run(QStringLiteral("getfacl"), {QStringLiteral("-cpn"), path});
        const QByteArray note = run(QStringLiteral("getfattr"), {QStringLiteral("-n"), QStringLiteral("user.note"), path});
        QVERIFY(acl.contains("user:65534:rw-"));
        const struct stat before = statOf(path);

        QVERIFY(platform::writeFile(path, "yeni"));
        QCOMPARE(readRaw(path), QByteArray("yeni"));
        QCOMPARE(run(QStringLiteral("getfacl"), {QStringLiteral("-cpn"), path}), acl);
        QCOMPARE(run(QStringLiteral("getfattr"), {QStringLiteral("-n"), QStringLiteral("user.note"), path}), note);
        const struct stat after = statOf(path);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
    }

    // An attribute that cannot be set on a new file (a trusted one set by
    // root, copied by another user) keeps the file where it is: it is
    // written in place, keeping its attributes, and nothing is left beside
    // it. A failed write leaves its text as it was.
    void inPlaceWhenAttributesCannotFollow()
    {
        if (::geteuid() != 0)
            QSKIP("only root can set a trusted attribute and act as another user");
        QTemporaryDir dir;
        QCOMPARE(::chmod(enc(dir.path()).constData(), 0777), 0);
        const QString path = dir.filePath(QStringLiteral("p.vnk"));
        QVERIFY(writeRaw(path, "eski"));
        QCOMPARE(::chown(enc(path).constData(), 4321, 4321), 0);
        // Security attributes are shown to every user, but only a user with
        // the right may set one on another file.
        if (::setxattr(enc(path).constData(), "security.varnok", "1", 1, 0) != 0)
            QSKIP("this file system keeps no security attributes");
        const ino_t inode = statOf(path).st_ino;
        QCOMPARE(asUser(4321, [&] { return platform::writeFile(path, "yeni") ? 0 : 1; }), 0);
        QCOMPARE(readRaw(path), QByteArray("yeni"));
        QCOMPARE(statOf(path).st_ino, inode);
        char value[8] = {};
        QCOMPARE(::getxattr(enc(path).constData(), "security.varnok", value, sizeof value), ssize_t(1));
        QCOMPARE(entries(dir.path()), QStringList(QStringLiteral("p.vnk")));
    }

    // A writer dropped before commit (a grading interrupted) and a write
    // that falls short on a full disk leave the old file byte for byte and
    // nothing beside it.
    // A large old file has its cached pages dropped while the new one is
    // written, and a large new one goes to the disk as it is written: the
    // old bytes stay all the same.
    void oldFileKept_data()
    {
        QTest::addColumn<bool>("fullDisk");
        QTest::addColumn<int>("oldCopies"); // of a 16-byte line
        QTest::addColumn<int>("written");   // pieces of 800 bytes
        QTest::newRow("dropped before commit") << false << 100 << 200;
        QTest::newRow("disk full part-way") << true << 100 << 200;
        QTest::newRow("a large file, dropped before commit") << false << 600 * 1024 << 14000;
        QTest::newRow("a large file, disk full part-way") << true << 600 * 1024 << 14000;
    }
    void oldFileKept()
    {
        QFETCH(bool, fullDisk);
        QFETCH(int, oldCopies);
        QFETCH(int, written);
        QTemporaryDir dir;
        FullFileSystem disk;
        const QString why = disk.mount(dir.filePath(QStringLiteral("disk")), oldCopies > 1000 ? 24 * 1024 : 512);
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        const QString folder = dir.filePath(QStringLiteral("disk/rapor"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/notlar.csv");
        const QByteArray old = QByteArray("ad;not\nali;100\n").repeated(oldCopies);
        QVERIFY(writeRaw(path, old));
        if (fullDisk)
            QVERIFY(disk.fill(oldCopies > 1000 ? 9 * 1024 * 1024 : 16 * 1024));
        {
            platform::FileWriter writer(path);
            QVERIFY(writer.open());
            bool ok = true;
            for (int i = 0; i < written && ok; ++i)
                ok = writer.write(QByteArray("veli;50\n").repeated(100));
            QCOMPARE(ok, !fullDisk);
            if (fullDisk) {
                QVERIFY(!writer.commit());
                QCOMPARE(writer.failure(), platform::WriteFailure::WriteFailed);
            }
        }
        QCOMPARE(readRaw(path), old);
        QCOMPARE(entries(folder), QStringList(QStringLiteral("notlar.csv")));
    }

    // A file of many megabytes over a large one, on the disk the suite runs
    // from: the new bytes are the file's, whole, once commit() is done, on a
    // new inode, and nothing is left beside it.
    void largeFileReplaced()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rapor.json"));
        QVERIFY(writeRaw(path, QByteArray(12 * 1024 * 1024, 'o')));
        const ino_t oldInode = statOf(path).st_ino;
        QByteArray expected;
        platform::FileWriter writer(path);
        QVERIFY(writer.open());
        for (int i = 0; i < 3000; ++i) {
            // Pieces of uneven sizes, so that the hand-over to the disk falls
            // inside them.
            const QByteArray piece = QByteArray::number(i).repeated(1000 + i % 7 * 211) + '\n';
            expected += piece;
            QVERIFY(writer.write(piece));
        }
        QVERIFY(expected.size() > 16 * 1024 * 1024);
        QVERIFY(writer.commit());
        QVERIFY(statOf(path).st_ino != oldInode);
        QCOMPARE(readRaw(path), expected);
        QCOMPARE(entries(dir.path()), QStringList(QStringLiteral("rapor.json")));
    }

    // In a sticky folder that anyone may write, a link owned neither by the
    // writing user nor by the folder's owner is not followed, whatever
    // fs.protected_symlinks is set to; the file it points to is untouched.
    // A link of the user's own or of the folder's owner is followed.
    void stickyFolderLinks_data()
    {
        QTest::addColumn<uid_t>("linkOwner");
        QTest::addColumn<uid_t>("writer");
        QTest::addColumn<bool>("followed");
        QTest::newRow("another user's link") << uid_t(4321) << uid_t(0) << false;
        QTest::newRow("another user's link, writer not root") << uid_t(4321) << uid_t(1234) << false;
        QTest::newRow("the writer's own link") << uid_t(1234) << uid_t(1234) << true;
        QTest::newRow("the folder owner's link") << uid_t(0) << uid_t(1234) << true;
    }
    void stickyFolderLinks()
    {
        QFETCH(uid_t, linkOwner);
        QFETCH(uid_t, writer);
        QFETCH(bool, followed);
        if (::geteuid() != 0)
            QSKIP("two users are needed: only root can act as another");
        QTemporaryDir dir;
        const QString shared = dir.filePath(QStringLiteral("paylasilan"));
        QVERIFY(QDir().mkdir(shared));
        QCOMPARE(::chmod(enc(dir.path()).constData(), 0755), 0);
        QCOMPARE(::chmod(enc(shared).constData(), 01777), 0);
        const QString victim = dir.filePath(QStringLiteral(".bashrc"));
        QVERIFY(writeRaw(victim, "alias ls='ls --color'\n"));
        QCOMPARE(::chown(enc(victim).constData(), writer, writer), 0);
        const QString link = shared + QStringLiteral("/kotu.vnk");
        QCOMPARE(::symlink(enc(victim).constData(), enc(link).constData()), 0);
        QCOMPARE(::lchown(enc(link).constData(), linkOwner, linkOwner), 0);

        const int status = asUser(writer, [&] {
            platform::WriteFailure failure = platform::WriteFailure::None;
            const bool ok = platform::writeFile(link, "001,\r\n", {}, &failure);
            if (ok)
                return 0;
            return failure == platform::WriteFailure::CannotCreate ? 1 : 2;
        });
        QCOMPARE(status, followed ? 0 : 1);
        QCOMPARE(readRaw(victim), followed ? QByteArray("001,\r\n") : QByteArray("alias ls='ls --color'\n"));
        QVERIFY(S_ISLNK(statOf(link).st_mode));
        QCOMPARE(entries(shared), QStringList(QStringLiteral("kotu.vnk")));
    }

    // Another user's file that this user may write, in a sticky folder,
    // cannot be renamed over: it is written in place and stays that user's.
    void stickyFolderOthersFile()
    {
        if (::geteuid() != 0)
            QSKIP("two users are needed: only root can act as another");
        QTemporaryDir dir;
        QCOMPARE(::chmod(enc(dir.path()).constData(), 01777), 0);
        const QString path = dir.filePath(QStringLiteral("ortak.vnk"));
        QVERIFY(writeRaw(path, "eski"));
        QCOMPARE(::chown(enc(path).constData(), 4321, 4321), 0);
        QCOMPARE(::chmod(enc(path).constData(), 0666), 0);
        const ino_t inode = statOf(path).st_ino;
        QCOMPARE(asUser(1234, [&] { return platform::writeFile(path, "yeni") ? 0 : 1; }), 0);
        QCOMPARE(readRaw(path), QByteArray("yeni"));
        const struct stat after = statOf(path);
        QCOMPARE(after.st_ino, inode);
        QCOMPARE(after.st_uid, uid_t(4321));
        QCOMPARE(entries(dir.path()), QStringList(QStringLiteral("ortak.vnk")));
    }

    // Two paths are one file when they reach one inode, through hard and
    // symbolic links and relative spellings; two new names are one when
    // they name one entry of one folder. Devices are never "the same file"
    // as an input: writing to them destroys nothing.
    void sameFile_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("same");
        QTest::newRow("one path") << "a.tsv" << "a.tsv" << true;
        QTest::newRow("relative spelling") << "a.tsv" << "alt/../a.tsv" << true;
        QTest::newRow("hard link") << "a.tsv" << "bag.tsv" << true;
        QTest::newRow("symbolic link") << "sembol.tsv" << "a.tsv" << true;
        QTest::newRow("two files") << "a.tsv" << "b.tsv" << false;
        QTest::newRow("one new name") << "yeni.csv" << "alt/../yeni.csv" << true;
        QTest::newRow("new name through a dangling link") << "kopuk" << "yeni.csv" << true;
        QTest::newRow("two new names") << "yeni.csv" << "yeni.json" << false;
        QTest::newRow("a fifo twice") << "boru" << "boru" << false;
    }
    void sameFile()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, same);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("alt")));
        QVERIFY(writeRaw(dir.filePath(QStringLiteral("a.tsv")), "a"));
        QVERIFY(writeRaw(dir.filePath(QStringLiteral("b.tsv")), "a"));
        QCOMPARE(::link(enc(dir.filePath(QStringLiteral("a.tsv"))).constData(),
                        enc(dir.filePath(QStringLiteral("bag.tsv"))).constData()), 0);
        QCOMPARE(::symlink("a.tsv", enc(dir.filePath(QStringLiteral("sembol.tsv"))).constData()), 0);
        QCOMPARE(::symlink("yeni.csv", enc(dir.filePath(QStringLiteral("kopuk"))).constData()), 0);
        QCOMPARE(::mkfifo(enc(dir.filePath(QStringLiteral("boru"))).constData(), 0600), 0);
        QCOMPARE(platform::sameFile(dir.filePath(first), dir.filePath(second)), same);
        QCOMPARE(platform::sameFile(dir.filePath(second), dir.filePath(first)), same);
    }

    // File names are bytes: any name decodes to a text that encodes back to
    // the same bytes, valid UTF-8 as itself, and shows its other bytes as
    // \xFC.
    void fileNameBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("UTF-8 Turkish") << QByteArray("Gül_Ünal.vnk") << QString::fromUtf8("Gül_Ünal.vnk");
        QTest::newRow("windows-1254") << QByteArray("G\xfcl_\xdcnal.vnk") << QStringLiteral("G\\xFCl_\\xDCnal.vnk");
        QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf" "b") << QStringLiteral("a\\xC0\\xAFb");
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xb3\xbc") << QStringLiteral("\\xED\\xB3\\xBC");
        QTest::newRow("cut sequence at the end") << QByteArray("x\xe2\x80") << QStringLiteral("x\\xE2\\x80");
        QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x98\x80.vnk") << QString::fromUtf8("😀.vnk");
    }
    void fileNameBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        const QString name = platform::decodeFileName(bytes);
        QCOMPARE(platform::encodeFileName(name), bytes);
        QCOMPARE(platform::displayFileName(name), shown);
        // A file of that name is written and found under it.
        QTemporaryDir dir;
        const QString path = platform::decodeFileName(enc(dir.path()) + '/' + bytes);
        QVERIFY(platform::writeFile(path, "001,"));
        // Removed by its bytes: QTemporaryDir cannot remove such a name.
        QCOMPARE(::unlink((enc(dir.path()) + '/' + bytes).constData()), 0);
    }
};

QTEST_GUILESS_MAIN(TestFileWriter)
#include "test_filewriter.moc"
