// The program file on disk: the bytes an editor text becomes, what a file's
// bytes load as, and the faults of reading and writing, made real (a missing
// file, a folder, a pipe, a folder without the right to write, a full disk
// and a file size limit that stop the write part-way).

#include <QTest>

#include "document/document.h"
#include "machine/programfile.h"
#include "platform/codepage.h"
#include "platform/errors.h"
#include "support/fullfilesystem.h"
#include "support/rawfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// What makes a write fall short.
enum class Shortage { FullDisk, FileSizeLimit };
Q_DECLARE_METATYPE(Shortage)

namespace {

using rawfile::readRaw;

void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The message of the error `action` throws, or "" when it throws none.
QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const platform::EInOutError &e) {
        return e.message();
    }
    return QString();
}

// Runs `action` in a child process after `prepare` and tells whether it
// threw exactly `expected`. The child is where a process-wide limit or a
// change of user can be applied without touching the test itself.
bool childThrows(const std::function<void()> &prepare, const std::function<void()> &action, const QString &expected)
{
    const pid_t pid = fork();
    if (pid == 0) {
        prepare();
        _exit(errorOf(action) == expected ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A file of one-letter lines, with `end` after each line but the last (and
// after the last too with `lastBreak`), that measures `measure`: each line
// is one byte and each break between lines two.
QByteArray measuring(qsizetype measure, const QByteArray &end, bool lastBreak)
{
    const qsizetype lines = (measure + 2) / 3;
    QByteArray file;
    file.reserve(lines * (1 + end.size()) + 2);
    for (qsizetype i = 0; i < lines; ++i) {
        if (i > 0)
            file += end;
        file += 'a';
    }
    file += QByteArray(measure - (3 * lines - 2), 'a');
    if (lastBreak)
        file += end;
    return file;
}

// A file of exactly `size` bytes of one-letter lines ended by `end`.
QByteArray bytesLong(qsizetype size, const QByteArray &end)
{
    QByteArray file;
    file.reserve(size + end.size() + 1);
    while (file.size() + 1 + end.size() <= size)
        file += 'a' + end;
    return file + QByteArray(size - file.size(), 'a');
}

QByteArray cp(const char *utf8)
{
    return platform::toCodePage(QString::fromUtf8(utf8));
}

} // namespace

class TestProgramFile : public QObject {
    Q_OBJECT

private slots:
    // An editor text is saved as exactly these bytes and loads back as the
    // same text.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("new program") << QStringLiteral("001,") << QByteArray("001,");
        QTest::newRow("no final break") << QStringLiteral("001,0,1,>,002\n002,1,1,<,DUR")
                                        << QByteArray("001,0,1,>,002\r\n002,1,1,<,DUR");
        QTest::newRow("final break") << QStringLiteral("001,0,1,>,002\n002,1,1,<,DUR\n")
                                     << QByteArray("001,0,1,>,002\r\n002,1,1,<,DUR\r\n");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("one break") << QStringLiteral("\n") << QByteArray("\r\n");
        QTest::newRow("empty lines inside") << QStringLiteral("a\n\n\nb\n\n") << QByteArray("a\r\n\r\n\r\nb\r\n\r\n");
        QTest::newRow("turkish letters")
            << QString::fromUtf8("001,ş,Ş,>,002 çğıİöüÇĞÖÜ\n002,â,€,<,DUR") << cp("001,ş,Ş,>,002 çğıİöüÇĞÖÜ\n002,â,€,<,DUR").replace("\n", "\r\n");
        QTest::newRow("code page bytes") << QString::fromUtf8("\xC5\x9F\xC4\x9F\xC4\xB1\xC4\xB0\xC2\xA0")
                                         << QByteArray("\xFE\xF0\xFD\xDD\xA0");
        QTest::newRow("tab and comment") << QStringLiteral("001,0,1,>,002\t; yorum") << QByteArray("001,0,1,>,002\t; yorum");
    }
    void roundTrip()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.vnk"));
        document::writeProgramFile(path, machine::programFileBytes(text));
        QCOMPARE(readRaw(path), bytes);
        QCOMPARE(machine::programFileText(machine::readProgramFile(path)), text);
    }

    // CR, LF and CR LF each end a line, a zero byte ends the text, and the
    // text saves again with CR LF.
    void loadLineEnds_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("LF") << QByteArray("a\nb\n") << QStringLiteral("a\nb\n") << QByteArray("a\r\nb\r\n");
        QTest::newRow("CR") << QByteArray("a\rb") << QStringLiteral("a\nb") << QByteArray("a\r\nb");
        QTest::newRow("mixed") << QByteArray("a\r\nb\rc\nd") << QStringLiteral("a\nb\nc\nd") << QByteArray("a\r\nb\r\nc\r\nd");
        QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QStringLiteral("a\n\nb") << QByteArray("a\r\n\r\nb");
        QTest::newRow("zero byte") << QByteArray("001,\r\n00", 8) + QByteArray(1, '\0') + QByteArray("2,x\r\n")
                                   << QStringLiteral("001,\n00") << QByteArray("001,\r\n00");
        QTest::newRow("zero byte first") << QByteArray(1, '\0') + QByteArray("001,") << QString() << QByteArray();
        QTest::newRow("break then zero") << QByteArray("a\r", 2) + QByteArray(1, '\0') + QByteArray("\nb")
                                         << QStringLiteral("a\n") << QByteArray("a\r\n");
    }
    void loadLineEnds()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, text);
        QFETCH(QByteArray, saved);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.vnk"));
        writeRaw(path, file);
        const QString loaded = machine::programFileText(machine::readProgramFile(path));
        QCOMPARE(loaded, text);
        QCOMPARE(machine::programFileBytes(loaded), saved);
        // The file measures what the loaded text measures.
        QCOMPARE(machine::programFileSize(file), machine::programSize(loaded));
    }

    // The capacity measure of an editor's text is the size of the file it
    // saves as, less a last line break, whatever separators the editor
    // holds.
    void measure_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("measure");
        QTest::newRow("empty") << QString() << qsizetype(0);
        QTest::newRow("one line") << QStringLiteral("001,") << qsizetype(4);
        QTest::newRow("a last break is not counted") << QStringLiteral("001,\n") << qsizetype(4);
        QTest::newRow("only a break") << QStringLiteral("\n") << qsizetype(0);
        QTest::newRow("two breaks") << QStringLiteral("\n\n") << qsizetype(2);
        QTest::newRow("breaks between lines") << QStringLiteral("a\nb\nc") << qsizetype(7);
        QTest::newRow("paragraph and line separators")
            << QStringLiteral("a\u2029b\u2028c\u2029") << qsizetype(7);
        QTest::newRow("CR before a separator is one break") << QStringLiteral("a\r\u2029b") << qsizetype(4);
        QTest::newRow("CR CR is two breaks") << QStringLiteral("a\r\rb") << qsizetype(6);
        QTest::newRow("Turkish letters are one byte") << QString::fromUtf8("şğİ") << qsizetype(3);
        QTest::newRow("a character beyond the code page is one") << QString::fromUtf8("a😀b") << qsizetype(3);
    }
    void measure()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, measure);
        QCOMPARE(machine::programSize(text), measure);
        const QByteArray bytes = machine::programFileBytes(text);
        QCOMPARE(machine::programFileSize(bytes), measure);
        QCOMPARE(bytes.size() - (bytes.endsWith("\r\n") ? 2 : 0), measure);
    }

    // Every byte value but zero loads as some text and saves as the same
    // byte; only the lone CR and LF come back as CR LF.
    void binaryFile()
    {
        QByteArray file;
        QByteArray expected;
        for (int i = 1; i < 256; ++i) {
            file.append(char(i));
            expected.append(i == '\r' || i == '\n' ? QByteArray("\r\n") : QByteArray(1, char(i)));
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("b.bin"));
        writeRaw(path, file);
        const QByteArray saved = machine::programFileBytes(machine::programFileText(machine::readProgramFile(path)));
        QCOMPARE(saved, expected);
    }

    // One measure everywhere: a file measures the bytes Varnok saves it as
    // (every line break CR LF), less its last line break. What loads saves
    // as a file that loads again, whatever its line ends.
    void capacity_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("refused");
        const qsizetype cap = machine::ProgramCapacity;
        QTest::newRow("at the capacity") << QByteArray(cap, 'a') << false;
        QTest::newRow("one byte over") << QByteArray(cap + 1, 'a') << true;
        QTest::newRow("over, but after a zero byte")
            << QByteArray(cap, 'a') + QByteArray(1, '\0') + QByteArray(100, 'b') << false;
        QTest::newRow("line breaks over") << QByteArray(cap + 1, '\n') << true;
        const std::pair<const char *, QByteArray> ends[] = {{"LF", "\n"}, {"CR", "\r"}, {"CR LF", "\r\n"}};
        for (const auto &[name, end] : ends) {
            const auto row = [&](const char *what) -> QTestData & { return QTest::addRow("%s: %s", name, what); };
            row("at the capacity") << measuring(cap, end, false) << false;
            row("at the capacity, a last line break") << measuring(cap, end, true) << false;
            row("one short, a last line break") << measuring(cap - 1, end, true) << false;
            row("one over") << measuring(cap + 1, end, false) << true;
            row("one over, a last line break") << measuring(cap + 1, end, true) << true;
            // As many bytes as the capacity, but more once saved.
            row("capacity bytes") << bytesLong(cap, end) << (end.size() == 1);
        }
    }
    void capacity()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.vnk"));
        writeRaw(path, file);
        QByteArray read;
        const QString error = errorOf([&] { read = machine::readProgramFile(path); });
        QCOMPARE(error, refused ? machine::capacityMessage() : QString());
        if (refused)
            return;
        QCOMPARE(read, file.left(file.indexOf('\0') < 0 ? file.size() : file.indexOf('\0')));
        // Saved as Varnok saves it, the program loads again, unchanged.
        const QString text = machine::programFileText(read);
        const QString saved = dir.filePath(QStringLiteral("saved.vnk"));
        document::writeProgramFile(saved, machine::programFileBytes(text));
        QByteArray again;
        QCOMPARE(errorOf([&] { again = machine::readProgramFile(saved); }), QString());
        QCOMPARE(machine::programFileText(again), text);
    }

    // What cannot be read as a program file gives the open error, at once:
    // a pipe without a writer does not make the read wait.
    void cannotOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing file") << QStringLiteral("yok.vnk");
        QTest::newRow("missing folder") << QStringLiteral("yok/p.vnk");
        QTest::newRow("folder") << QStringLiteral("klasor");
        QTest::newRow("pipe") << QStringLiteral("boru");
    }
    void cannotOpen()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("klasor")));
        QCOMPARE(mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("boru"))).constData(), 0600), 0);
        const QString path = dir.filePath(name);
        QCOMPARE(errorOf([&] { machine::readProgramFile(path); }), QStringLiteral("%1 dosyası açılamıyor.").arg(path));
    }

    // A file that cannot be created gives the creation error and leaves
    // whatever was there as it was.
    void cannotCreate_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing folder") << QStringLiteral("yok/p.vnk");
        QTest::newRow("folder of that name") << QStringLiteral("klasor");
        QTest::newRow("read-only file") << QStringLiteral("salt.vnk");
    }
    void cannotCreate()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("klasor")));
        const QString readOnly = dir.filePath(QStringLiteral("salt.vnk"));
        writeRaw(readOnly, "eski");
        QVERIFY(QFile::setPermissions(readOnly, QFile::ReadOwner));
        const QString path = dir.filePath(name);
        // Root writes to a read-only file, so the save runs as another user.
        const bool asRoot = geteuid() == 0;
        if (asRoot)
            QCOMPARE(chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
        const bool thrown = childThrows(
            [asRoot] {
                if (asRoot && (setgid(65534) != 0 || setuid(65534) != 0))
                    _exit(3);
            },
            [&] { document::writeProgramFile(path, "yeni"); }, machine::cannotCreateMessage(path));
        QVERIFY(thrown);
        QCOMPARE(readRaw(readOnly), QByteArray("eski"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList({QStringLiteral("klasor"), QStringLiteral("salt.vnk")}));
    }

    // Save in a shared sticky folder (/tmp) does not follow a link another
    // user planted there: the creation error, and the file the link points
    // to keeps its text.
    void plantedLink()
    {
        if (geteuid() != 0)
            QSKIP("a link of another user can only be planted by root");
        QTemporaryDir dir;
        const QString shared = dir.filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkdir(shared));
        QCOMPARE(chmod(QFile::encodeName(shared).constData(), 01777), 0);
        const QString victim = dir.filePath(QStringLiteral(".bashrc"));
        writeRaw(victim, "alias ls='ls -l'\n");
        const QString path = shared + QStringLiteral("/evil.vnk");
        QCOMPARE(symlink(QFile::encodeName(victim).constData(), QFile::encodeName(path).constData()), 0);
        QCOMPARE(lchown(QFile::encodeName(path).constData(), 4321, 4321), 0);
        QCOMPARE(errorOf([&] { document::writeProgramFile(path, "001,\r\n"); }), machine::cannotCreateMessage(path));
        QCOMPARE(readRaw(victim), QByteArray("alias ls='ls -l'\n"));
    }

    // In a folder without the right to write no temporary file can be made:
    // a new file gives the creation error, and an existing file that may
    // be written is written in place, one name or several.
    void unwritableFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("written");
        QTest::newRow("new file") << QStringLiteral("yeni.vnk") << false;
        QTest::newRow("existing file") << QStringLiteral("eski.vnk") << true;
        QTest::newRow("file with a second name") << QStringLiteral("bagli.vnk") << true;
        QTest::newRow("read-only file") << QStringLiteral("salt.vnk") << false;
    }
    void unwritableFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("kilitli"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("kilitli")));
        const auto place = [&](const char *file) { return folder + u'/' + QLatin1String(file); };
        QByteArray old;
        for (int i = 0; i < 50; ++i)
            old += "001,0,1,>,002 eski\r\n";
        for (const char *file : {"eski.vnk", "bagli.vnk", "salt.vnk"}) {
            writeRaw(place(file), old);
            QCOMPARE(chmod(QFile::encodeName(place(file)).constData(), 0666), 0);
        }
        QCOMPARE(chmod(QFile::encodeName(place("salt.vnk")).constData(), 0444), 0);
        QCOMPARE(link(QFile::encodeName(place("bagli.vnk")).constData(),
                      QFile::encodeName(place("ikinci.vnk")).constData()), 0);
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        QCOMPARE(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        QCOMPARE(chmod(QFile::encodeName(folder).constData(), 0555), 0);
        const auto dropRoot = [] {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                _exit(3);
        };
        const QString path = folder + u'/' + name;
        struct stat was {};
        const bool existed = stat(QFile::encodeName(path).constData(), &was) == 0;
        const QByteArray fresh = "001,yeni\r\n";
        QVERIFY(childThrows(dropRoot, [&] { document::writeProgramFile(path, fresh); },
                            written ? QString() : machine::cannotCreateMessage(path)));
        chmod(QFile::encodeName(folder).constData(), 0755);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
        if (!existed)
            return;
        QCOMPARE(readRaw(path), written ? fresh : old);
        struct stat now {};
        QCOMPARE(stat(QFile::encodeName(path).constData(), &now), 0);
        QCOMPARE(now.st_ino, was.st_ino);
        if (name == QStringLiteral("bagli.vnk"))
            QCOMPARE(readRaw(place("ikinci.vnk")), fresh);
    }

    // A file with more than one name stays one file under all of them: it
    // is written in place, with its old text copied aside until the new one
    // is whole. Where the disk fills, the old text is back in place, under
    // every name, and no copy is left.
    void hardLinks_data()
    {
        QTest::addColumn<qsizetype>("room");
        QTest::addColumn<bool>("written");
        QTest::newRow("room enough") << qsizetype(256 * 1024) << true;
        QTest::newRow("no room for the copy") << qsizetype(0) << false;
        QTest::newRow("room for the copy, not for the new text") << qsizetype(8 * 1024) << false;
    }
    void hardLinks()
    {
        QFETCH(qsizetype, room);
        QFETCH(bool, written);
        QTemporaryDir dir;
        FullFileSystem disk;
        const QString why = disk.mount(dir.filePath(QStringLiteral("disk")), 512);
        if (!why.isEmpty())
            QSKIP(qPrintable(why));
        const QString folder = dir.filePath(QStringLiteral("disk/prog"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/alt")));
        const QString path = folder + QStringLiteral("/p.vnk");
        const QString other = folder + QStringLiteral("/alt/ayni.vnk");
        QByteArray old;
        while (old.size() < 6 * 1024)
            old += "001,0,1,>,002 eski\r\n";
        QByteArray fresh;
        while (fresh.size() < 64 * 1024)
            fresh += "002,1,1,<,DUR yeni\r\n";
        writeRaw(path, old);
        QCOMPARE(link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
        struct stat was {};
        QCOMPARE(stat(QFile::encodeName(path).constData(), &was), 0);
        QVERIFY(disk.fill(room));

        QCOMPARE(errorOf([&] { document::writeProgramFile(path, fresh); }),
                 written ? QString() : machine::writeErrorMessage());
        QCOMPARE(readRaw(path), written ? fresh : old);
        QCOMPARE(readRaw(other), written ? fresh : old);
        struct stat now {};
        QCOMPARE(stat(QFile::encodeName(path).constData(), &now), 0);
        QCOMPARE(now.st_ino, was.st_ino);
        QCOMPARE(now.st_nlink, nlink_t(2));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList({QStringLiteral("alt"), QStringLiteral("p.vnk")}));
    }

    // A file that is replaced keeps its owner and group where the saving
    // user may set them: root saving another user's file.
    void owner()
    {
        if (geteuid() != 0)
            QSKIP("only root may give a file to another user");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("baskasi.vnk"));
        writeRaw(path, "001,eski\r\n");
        QCOMPARE(chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        QCOMPARE(chmod(QFile::encodeName(path).constData(), 0664), 0);
        document::writeProgramFile(path, "001,yeni\r\n");
        struct stat st {};
        QCOMPARE(stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(st.st_uid, uid_t(65534));
        QCOMPARE(st.st_gid, gid_t(65534));
        QCOMPARE(st.st_mode & 07777, mode_t(0664));
        QCOMPARE(readRaw(path), QByteArray("001,yeni\r\n"));
    }

    // A write that falls short gives the write error and leaves the old
    // file byte for byte as it was, with no temporary file left behind: on a
    // real full disk (a small tmpfs with less room than the new file needs)
    // and at the file size limit. Payloads below the write buffer's 16 KiB
    // fail only when the buffer is flushed, as the file takes the old one's
    // place; the larger ones fail while they are written.
    void writeFallsShort_data()
    {
        QTest::addColumn<Shortage>("shortage");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<qsizetype>("room");
        QByteArray lines;
        while (lines.size() < machine::ProgramCapacity)
            lines += "002,1,1,<,DUR yeni\r\n";
        const struct {
            const char *name;
            QByteArray payload;
        } payloads[] = {
            {"a few bytes", "001,"},
            {"one line", "001,0,1,>,002 yeni\r\n"},
            {"just under 16 KiB", lines.left(16 * 1024 - 1)},
            {"just over 16 KiB", lines.left(16 * 1024 + 1)},
            {"256 KiB", lines.left(machine::ProgramCapacity)},
        };
        for (const auto &[shortage, way] : {std::pair{Shortage::FullDisk, "full disk"},
                                            std::pair{Shortage::FileSizeLimit, "file size limit"}}) {
            for (const auto &p : payloads) {
                // Half the payload's room, in whole pages, at most 16 KiB:
                // none for the small ones, a file cut part-way for the
                // larger ones.
                const qsizetype room = std::min<qsizetype>(p.payload.size() / 2 / 4096 * 4096, 16 * 1024);
                QTest::addRow("%s, %s", way, p.name) << shortage << p.payload << room;
            }
        }
    }
    void writeFallsShort()
    {
        QFETCH(Shortage, shortage);
        QFETCH(QByteArray, payload);
        QFETCH(qsizetype, room);
        QTemporaryDir dir;
        FullFileSystem disk;
        QString folder = dir.path();
        if (shortage == Shortage::FullDisk) {
            const QString why = disk.mount(dir.filePath(QStringLiteral("disk")), int(payload.size() / 1024) + 64);
            if (!why.isEmpty())
                QSKIP(qPrintable(why));
            folder = dir.filePath(QStringLiteral("disk/prog"));
            QVERIFY(QDir().mkpath(folder));
        }
        const QString path = folder + QStringLiteral("/p.vnk");
        QByteArray old;
        for (int i = 0; i < 100; ++i)
            old += "001,0,1,>,002 eski\r\n";
        writeRaw(path, old);

        bool thrown = false;
        if (shortage == Shortage::FullDisk) {
            QVERIFY(disk.fill(room));
            thrown = errorOf([&] { document::writeProgramFile(path, payload); }) == machine::writeErrorMessage();
        } else {
            thrown = childThrows(
                [room] {
                    std::signal(SIGXFSZ, SIG_IGN);
                    const rlimit limit{rlim_t(room), rlim_t(room)};
                    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                        _exit(3);
                },
                [&] { document::writeProgramFile(path, payload); }, machine::writeErrorMessage());
        }
        QVERIFY(thrown);
        QCOMPARE(readRaw(path), old);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList(QStringLiteral("p.vnk")));

        // The same write with room replaces the file whole.
        disk.empty();
        document::writeProgramFile(path, payload);
        QCOMPARE(readRaw(path), payload);
    }

    // A file that is replaced keeps its permissions; a new one gets the
    // usual ones the umask leaves.
    void permissions()
    {
        QTemporaryDir dir;
        const QString old = dir.filePath(QStringLiteral("eski.vnk"));
        writeRaw(old, "001,");
        QCOMPARE(chmod(QFile::encodeName(old).constData(), 0640), 0);
        document::writeProgramFile(old, "001,0");
        const QString fresh = dir.filePath(QStringLiteral("yeni.vnk"));
        const mode_t mask = umask(022);
        document::writeProgramFile(fresh, "001,0");
        umask(mask);
        struct stat st;
        QCOMPARE(stat(QFile::encodeName(old).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
        QCOMPARE(stat(QFile::encodeName(fresh).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0644));
    }

    // A bare name is resolved against the current folder.
    void bareName()
    {
        QTemporaryDir dir;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        document::writeProgramFile(QStringLiteral("yeni.vnk"), "001,");
        QDir::setCurrent(before);
        QCOMPARE(readRaw(dir.filePath(QStringLiteral("yeni.vnk"))), QByteArray("001,"));
    }
};

QTEST_GUILESS_MAIN(TestProgramFile)
#include "test_programfile.moc"
