// Saves killed with SIGKILL: a program of 253 KB is saved over an older one
// again and again, and the saving program is killed at random moments, and
// at the moment a saved file is about to take the old one's place (held
// there by a preloaded rename). After every kill the file is the old text
// or the new one, byte for byte, and anything left beside it carries the
// program's own hidden temporary name and a whole text. A file with a
// second name, written in place, may be cut by a kill, but then the text it
// held waits whole beside it.

#include <QtTest>

#include "support/fullfilesystem.h"
#include "support/rawfile.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

enum class Moment { Random, AtRename, Linked };
Q_DECLARE_METATYPE(Moment)

namespace {

using rawfile::readRaw;
using rawfile::writeRaw;

// A program text of about `size` bytes, its lines told apart by `mark`.
QByteArray program(qsizetype size, const char *mark)
{
    QByteArray text;
    for (int line = 0; text.size() < size; ++line)
        text += "001,0,1,>,002 " + QByteArray(mark) + ' ' + QByteArray::number(line) + "\r\n";
    return text;
}

// The saving program, started; its standard output is read here.
struct Saver {
    pid_t pid = -1;
    int out = -1;
};

Saver startSaver(const QStringList &args, bool holdAtRename)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return {};
    QList<QByteArray> argv8{QByteArrayLiteral(VARNOK_SAVE_HELPER)};
    for (const QString &a : args)
        argv8.append(QFile::encodeName(a));
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        if (holdAtRename) {
            ::setenv("LD_PRELOAD", VARNOK_HOLD_RENAME, 1);
            ::setenv("VARNOK_HOLD_AT_RENAME", "1", 1);
            // The preloaded library comes before the sanitizer's runtime.
            const char *asan = std::getenv("ASAN_OPTIONS");
            const std::string options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "")
                                        + "verify_asan_link_order=0";
            ::setenv("ASAN_OPTIONS", options.c_str(), 1);
        }
        std::vector<char *> argv;
        for (QByteArray &a : argv8)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

// Waits up to `ms` for the saver to write `c`.
bool waitFor(const Saver &s, char c, int ms)
{
    pollfd p{s.out, POLLIN, 0};
    while (::poll(&p, 1, ms) > 0) {
        char got;
        if (::read(s.out, &got, 1) != 1)
            return false;
        if (got == c)
            return true;
    }
    return false;
}

void kill9(Saver &s)
{
    ::kill(s.pid, SIGKILL);
    ::waitpid(s.pid, nullptr, 0);
    ::close(s.out);
}

} // namespace

class TestSaveKill : public QObject {
    Q_OBJECT

private slots:
    void killedSave_data()
    {
        QTest::addColumn<Moment>("moment");
        QTest::addColumn<int>("kills");
        QTest::newRow("random moments") << Moment::Random << 150;
        QTest::newRow("held at the rename") << Moment::AtRename << 50;
        // Written in place: killed part-way, the file may hold neither text,
        // but then the text it held before that save waits whole beside it.
        QTest::newRow("a file with a second name, random moments") << Moment::Linked << 50;
    }
    void killedSave()
    {
        QFETCH(Moment, moment);
        QFETCH(int, kills);
        // A tmpfs, where a sync costs nothing: the kills land in the
        // saving, not in waiting for a disk.
        QTemporaryDir dir;
        FullFileSystem disk;
        QString folder = dir.filePath(QStringLiteral("disk"));
        if (!disk.mount(folder, 8 * 1024).isEmpty())
            folder = dir.path();
        folder += QStringLiteral("/prog");
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/p.vnk");
        const QByteArray oldText = program(200 * 1000, "eski");
        const QByteArray newText = program(253 * 1000, "yeni");
        const QString oldFile = dir.filePath(QStringLiteral("old.txt"));
        const QString newFile = dir.filePath(QStringLiteral("new.txt"));
        QVERIFY(writeRaw(oldFile, oldText));
        QVERIFY(writeRaw(newFile, newText));
        const QRegularExpression ours(QStringLiteral("^\\.p\\.vnk\\.varnok-[A-Za-z0-9]{6}$"));

        int leftovers = 0;
        const QString second = folder + QStringLiteral("/ikinci.vnk");
        for (int kill = 0; kill < kills; ++kill) {
            QVERIFY(writeRaw(target, oldText));
            if (moment == Moment::Linked && !QFile::exists(second))
                QCOMPARE(::link(QFile::encodeName(target).constData(), QFile::encodeName(second).constData()), 0);
            Saver saver;
            if (moment == Moment::Random || moment == Moment::Linked) {
                saver = startSaver({target, newFile, oldFile}, false);
                QVERIFY(saver.pid > 0);
                QVERIFY(waitFor(saver, '+', 10000));
                // Up to a few saves into the round.
                QThread::usleep(QRandomGenerator::global()->bounded(3000));
            } else {
                saver = startSaver({target, newFile}, true);
                QVERIFY(saver.pid > 0);
                QVERIFY(waitFor(saver, 'r', 10000));
            }
            kill9(saver);

            const QByteArray now = readRaw(target);
            const QStringList beside =
                QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
            bool wholeAside = false;
            for (const QString &name : beside) {
                const QByteArray aside = name == QStringLiteral("p.vnk") ? QByteArray() : readRaw(folder + u'/' + name);
                wholeAside = wholeAside || aside == oldText || aside == newText;
            }
            QVERIFY2(now == oldText || now == newText || (moment == Moment::Linked && wholeAside),
                     qPrintable(QStringLiteral("kill %1: the file is neither text (%2 bytes)").arg(kill).arg(now.size())));
            if (moment == Moment::AtRename)
                QCOMPARE(now, oldText);
            if (moment == Moment::Linked)
                QCOMPARE(readRaw(second), now);
            for (const QString &name : beside) {
                if (name == QStringLiteral("p.vnk") || name == QStringLiteral("ikinci.vnk"))
                    continue;
                QVERIFY2(ours.match(name).hasMatch(), qPrintable(QStringLiteral("kill %1 left %2").arg(kill).arg(name)));
                const QByteArray left = readRaw(folder + u'/' + name);
                // A whole text: one saved, or beside a file with a second
                // name the copy of the text it held before that save.
                QVERIFY2(left == oldText || left == newText,
                         qPrintable(QStringLiteral("kill %1 left %2 of %3 bytes").arg(kill).arg(name).arg(left.size())));
                QVERIFY(QFile::remove(folder + u'/' + name));
                ++leftovers;
            }
        }
        // Held at the rename, every kill leaves the new text beside the old.
        if (moment == Moment::AtRename)
            QCOMPARE(leftovers, kills);
        qInfo("%d kills, %d left a temporary file", kills, leftovers);
    }
};

QTEST_GUILESS_MAIN(TestSaveKill)
#include "test_savekill.moc"
