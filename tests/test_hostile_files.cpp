// Files no one should feed the runner, and what it says about each. Every
// one is answered at once, with a message or a plain run, never a hang.

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestHostileFiles : public QObject {
    Q_OBJECT
private slots:
    void runner_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected"); // in standard output or error
        QTest::newRow("empty file") << "empty" << 1 << "   belirtilen durum bulunamadı!";
        QTest::newRow("zero bytes only") << "zeros" << 1 << "   belirtilen durum bulunamadı!";
        QTest::newRow("random binary") << "random" << -1 << "Program çalıştırıldı.";
        QTest::newRow("1 GB sparse file") << "sparse" << 1 << "   belirtilen durum bulunamadı!";
        QTest::newRow("text over the capacity") << "huge" << 2 << "Metin, memo kapasitesini aşıyor.";
        QTest::newRow("/dev/zero") << "devzero" << 2 << "/dev/zero dosyası açılamıyor.";
        QTest::newRow("FIFO without a writer") << "fifo" << 2 << "dosyası açılamıyor.";
        QTest::newRow("directory") << "dir" << 2 << "dosyası açılamıyor.";
        QTest::newRow("no read permission") << "noperm" << 2 << "dosyası açılamıyor.";
        QTest::newRow("missing") << "missing" << 2 << "dosyası açılamıyor.";
        QTest::newRow("spaces and Turkish letters") << "turkish" << 0 << "   normal sonlanma.";
    }
    void runner()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QString path = dir.filePath("program.vnk");
        auto write = [&](const QByteArray &bytes) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        if (kind == "empty") {
            write(QByteArray());
        } else if (kind == "zeros") {
            write(QByteArray(4096, '\0'));
        } else if (kind == "random") {
            QByteArray b(65536, '\0');
            QRandomGenerator rng(7);
            for (char &c : b)
                c = char(rng.bounded(256));
            write(b);
        } else if (kind == "sparse") {
            write(QByteArray());
            QVERIFY(::truncate(QFile::encodeName(path).constData(), off_t(1) << 30) == 0);
        } else if (kind == "huge") {
            write(QByteArray(5 * 1024 * 1024, 'a'));
        } else if (kind == "devzero") {
            path = "/dev/zero";
        } else if (kind == "fifo") {
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        } else if (kind == "dir") {
            path = dir.path();
        } else if (kind == "noperm") {
            write("001,0,1,>,DUR");
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        } else if (kind == "missing") {
            path = dir.filePath("not here.vnk");
        } else if (kind == "turkish") {
            path = dir.filePath("şık program ğüİ.vnk");
            write("001,0,1,>,DUR");
        }
        QProcess p;
        QString runner = QStringLiteral(VARNOK_RUN_PATH);
        // Root reads any file whatever its permissions, so the runner then
        // runs as nobody, from a copy that nobody can reach wherever the
        // build lies.
        if (kind == "noperm" && ::geteuid() == 0) {
            const QString copy = dir.filePath("varnok-run");
            QVERIFY(QFile::copy(runner, copy));
            QVERIFY(::chmod(QFile::encodeName(copy).constData(), 0755) == 0);
            QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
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
