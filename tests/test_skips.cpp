// scripts/skips, which scripts/test runs on CTest's log: every skipped test
// case is printed with its reason, and under CI (VARNOK_FAIL_ON_SKIP=1) a
// skip fails unless tests/expected-skips explains it.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Feeds hand-written CTest logs to scripts/skips through bash and checks its exit status and both
// output streams. scan_data gives each row a log, whether CI is on, the status, and a fragment for
// standard output and for standard error; scan saves the log in a temporary directory, runs the
// script on it and compares. An empty fragment demands an empty stream, any other only has to
// occur in it. Rows share nothing, so their order is free.
class TestSkips : public QObject {
    Q_OBJECT
private slots:
    void scan_data()
    {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<bool>("ci");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");

        const QByteArray passed = "PASS   : TestA::one()\nTotals: 1 passed, 0 failed, 0 skipped\n";
        const QByteArray missing = passed + "SKIP   : TestB::onX() Xvfb is not installed\n   Loc: [b.cpp(7)]\n";
        const QByteArray everywhere =
            passed + "SKIP   : TestC::row(tr) the row reads the decimal separator of another locale than the system's\n";
        QTest::newRow("nothing skipped, under CI") << passed << true << 0 << QString() << QString();
        QTest::newRow("a skip, outside CI") << missing << false << 0
                                           << "SKIP   : TestB::onX() Xvfb is not installed" << QString();
        QTest::newRow("a skip CI could have run") << missing << true << 1
                                                 << "SKIP   : TestB::onX() Xvfb is not installed"
                                                 << "skipped on a machine that can run them:\nSKIP   : TestB::onX()";
        QTest::newRow("a skip of every machine, under CI")
            << everywhere << true << 0 << "SKIP   : TestC::row(tr) the row reads" << QString();
        // mid() cuts off the passing lines that `everywhere` starts with, so this log holds them
        // once, followed by the two SKIP lines. One skip without an explanation is enough for
        // status 1, and the explained one must still be printed.
        QTest::newRow("one of each, under CI") << missing + everywhere.mid(passed.size()) << true << 1
                                               << "SKIP   : TestC::row(tr)" << "SKIP   : TestB::onX()";
    }
    void scan()
    {
        QFETCH(QByteArray, log);
        QFETCH(bool, ci);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile f(dir.filePath(QStringLiteral("LastTest.log")));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(log) == log.size());
        f.close();

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The test itself may run under CI and inherit the variable, which would turn the rows for
        // outside CI into CI rows.
        env.remove(QStringLiteral("VARNOK_FAIL_ON_SKIP"));
        if (ci)
            env.insert(QStringLiteral("VARNOK_FAIL_ON_SKIP"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("bash"), {QStringLiteral(VARNOK_SOURCE_DIR "/scripts/skips"), f.fileName()});
        QVERIFY(p.waitForFinished(30000));
        const QString gotOut = QString::fromUtf8(p.readAllStandardOutput());
        const QString gotErr = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), status);
        // Every string contains the empty one, so an empty expectation is compared for equality;
        // contains() would let any output pass.
        if (out.isEmpty())
            QCOMPARE(gotOut, QString());
        else
            QVERIFY2(gotOut.contains(out), qPrintable(gotOut));
        if (err.isEmpty())
            QCOMPARE(gotErr, QString());
        else
            QVERIFY2(gotErr.contains(err), qPrintable(gotErr));
        // The expected skip is never reported as one CI could have run.
        QVERIFY2(!gotErr.contains(QLatin1String("TestC::")), qPrintable(gotErr));
    }
};

QTEST_GUILESS_MAIN(TestSkips)
#include "test_skips.moc"
