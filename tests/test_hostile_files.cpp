// Files no one should feed the runner, and what it says about each. Every
// one is answered at once, with a message or a plain run, never a hang.

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "support/hostilefiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestHostileFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The runner's own texts are English outside a Turkish locale.
        qputenv("LC_ALL", "C.UTF-8");
        qunsetenv("LANGUAGE");
    }

    void runner_data()
    {
        QTest::addColumn<hostile::Kind>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected"); // in standard output or error
        using hostile::Kind;
        QTest::newRow("empty file") << Kind::Empty << 1 << "   belirtilen durum bulunamadı!";
        QTest::newRow("zero bytes only") << Kind::Zeros << 1 << "   belirtilen durum bulunamadı!";
        QTest::newRow("random binary") << Kind::Random << -1 << "Program çalıştırıldı.";
        QTest::newRow("1 GB sparse file") << Kind::Sparse << 1 << "   belirtilen durum bulunamadı!";
        QTest::newRow("text over the capacity") << Kind::Huge << 2 << "holds more than 262144 bytes of text";
        QTest::newRow("/dev/zero") << Kind::DevZero << 2 << "cannot open /dev/zero: not a regular file";
        QTest::newRow("FIFO without a writer") << Kind::Fifo << 2 << ": not a regular file";
        QTest::newRow("directory") << Kind::Directory << 2 << ": it is a folder";
        QTest::newRow("no read permission") << Kind::NoReadPermission << 2 << ": permission denied";
        QTest::newRow("missing") << Kind::Missing << 2 << ": no such file or folder";
        QTest::newRow("spaces and Turkish letters") << Kind::TurkishName << 0 << "   normal sonlanma.";
    }
    void runner()
    {
        QFETCH(hostile::Kind, kind);
        QFETCH(int, status);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QString path;
        QVERIFY(hostile::make(kind, dir, &path));
        QProcess p;
        QString runner = QStringLiteral(VARNOK_RUN_PATH);
        // Root reads any file whatever its permissions, so the runner then
        // runs as nobody, from a copy that nobody can reach wherever the
        // build lies.
        if (kind == hostile::Kind::NoReadPermission && ::geteuid() == 0) {
            const QString copy = dir.filePath("varnok-run");
            QVERIFY(QFile::copy(runner, copy));
            QVERIFY(::chmod(QFile::encodeName(copy).constData(), 0755) == 0);
            runner = copy;
            p.setChildProcessModifier([] {
                if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                    ::_exit(99);
            });
        }
        p.start(runner, {"--max-steps", "100000", path});
        QVERIFY2(p.waitForFinished(5000), qPrintable(p.errorString()));
        const QString out = QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(out.contains(expected), qPrintable(out));
        if (status >= 0)
            QCOMPARE(p.exitCode(), status);
        else
            QVERIFY(p.exitCode() != 2);
    }
};

QTEST_GUILESS_MAIN(TestHostileFiles)
#include "test_hostile_files.moc"
