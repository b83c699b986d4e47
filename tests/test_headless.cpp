// One run without a window, as the runner, the grader and the run history
// take it: what it stopped with, whether the step limit ended it, the error
// of a bad next state, the tape ends of both editions, and the message box's
// lines in their order.

#include <QTest>

#include "machine/headless.h"
#include "machine/linesource.h"
#include "platform/errors.h"

#include <optional>

Q_DECLARE_METATYPE(std::optional<quint64>)

class TestHeadless : public QObject {
    Q_OBJECT
private slots:
    void run_data()
    {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<int>("position");
        QTest::addColumn<QByteArray>("inscription");
        QTest::addColumn<bool>("lite");
        QTest::addColumn<std::optional<quint64>>("limit");
        QTest::addColumn<QStringList>("stops");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("stepLimit");
        QTest::addColumn<quint64>("steps");
        QTest::addColumn<int>("head");
        QTest::addColumn<QByteArray>("cells"); // from `position` on

        const std::optional<quint64> none;
        // Three ones written, then the halting rule.
        const QByteArray three = "001,0,1,>,002\n002,0,1,>,003\n003,0,1,>,DUR\n";
        QTest::newRow("halts") << three << 5 << QByteArray() << false << none << QStringList{"normal sonlanma."}
                               << QString() << false << quint64(3) << 8 << QByteArray("1110");
        // A halt on the last transition allowed is a halt, not the limit.
        QTest::newRow("halts on the last allowed step")
            << three << 5 << QByteArray() << false << std::optional<quint64>(3) << QStringList{"normal sonlanma."}
            << QString() << false << quint64(3) << 8 << QByteArray("1110");
        QTest::newRow("one step short of the halt")
            << three << 5 << QByteArray() << false << std::optional<quint64>(2) << QStringList{"durdurulma."}
            << QString() << true << quint64(2) << 7 << QByteArray("110");
        QTest::newRow("no step allowed") << three << 0 << QByteArray() << false << std::optional<quint64>(0)
                                         << QStringList{"durdurulma."} << QString() << true << quint64(0) << 0
                                         << QByteArray("0");
        QTest::newRow("a missing rule is not the limit")
            << QByteArray("001,1,1,>,001\n") << 0 << QByteArray("11") << false << std::optional<quint64>(100)
            << QStringList{"1. durum için koşul eksik!"} << QString() << false << quint64(2) << 2 << QByteArray("110");
        // The full edition reports the tape's end, and the halting rule its
        // own stop after it; the reduced edition holds the head.
        QTest::newRow("off the end, then the halt")
            << QByteArray("001,0,1,>,DUR\n") << 4095 << QByteArray() << false << none
            << QStringList{"bant aşımı!", "normal sonlanma."} << QString() << false << quint64(1) << 4095
            << QByteArray("1");
        QTest::newRow("held at the end") << QByteArray("001,0,1,>,002\n002,1,2,<,DUR\n") << 4095 << QByteArray()
                                         << true << none << QStringList{"normal sonlanma."} << QString() << false
                                         << quint64(2) << 4094 << QByteArray("2");
        // The write and the move of the bad rule stand; the run ends there.
        QTest::newRow("a next state that is not a number")
            << QByteArray("001,0,1,>,x\n") << 0 << QByteArray() << false << std::optional<quint64>(100)
            << QStringList{} << QStringLiteral("'x' is not a valid integer value.") << false << quint64(1) << 1
            << QByteArray("10");
        QTest::newRow("an inscription past the last cell")
            << QByteArray("001,a,a,>,DUR\n") << 4094 << QByteArray("abc") << false << none
            << QStringList{"normal sonlanma."} << QString() << false << quint64(1) << 4095 << QByteArray("ab");
    }
    void run()
    {
        QFETCH(QByteArray, program);
        QFETCH(int, position);
        QFETCH(QByteArray, inscription);
        QFETCH(bool, lite);
        QFETCH(std::optional<quint64>, limit);
        QFETCH(QStringList, stops);
        QFETCH(QString, error);
        QFETCH(bool, stepLimit);
        QFETCH(quint64, steps);
        QFETCH(int, head);
        QFETCH(QByteArray, cells);

        const machine::TextLines lines(program);
        machine::RunSettings s;
        s.position = position;
        s.inscription = inscription;
        s.ends = lite ? machine::TapeEnds::Hold : machine::TapeEnds::Stop;
        s.stepLimit = limit;
        QStringList messages;
        s.message = [&](const QString &line) { messages << line; };
        const machine::RunResult r = machine::runHeadless(lines, s);

        QCOMPARE(r.stops, stops);
        QCOMPARE(r.stop, stops.isEmpty() ? QString() : stops.last());
        QCOMPARE(r.error, error);
        QCOMPARE(r.stepLimit, stepLimit);
        QCOMPARE(r.halted(), error.isEmpty() && !stops.isEmpty() && stops.last() == QLatin1String("normal sonlanma."));
        QCOMPARE(r.steps, steps);
        QCOMPARE(r.head, head);
        QCOMPARE(r.tape.size(), machine::TapeSize);
        QCOMPARE(r.tape.mid(position, cells.size()), cells);
        QCOMPARE(r.statusLine, QStringLiteral("Konum: %1   Durum: %2").arg(r.head).arg(r.state));
        QVERIFY(!r.loop);

        // The message box: the reset's line, then two lines a stop.
        QStringList expected{QStringLiteral("Program çalıştırıldı.")};
        for (const QString &stop : stops)
            expected << QStringLiteral("Program sonlandı:") << QStringLiteral("   ") + stop;
        QCOMPARE(messages, expected);
    }

    // A start position off the tape is refused before any transition, with
    // the window's warning.
    void positionOffTheTape_data()
    {
        QTest::addColumn<int>("position");
        QTest::newRow("past the last cell") << machine::TapeSize;
        QTest::newRow("negative") << -1;
    }
    void positionOffTheTape()
    {
        QFETCH(int, position);
        const machine::TextLines lines(QByteArray("001,0,1,>,DUR\n"));
        machine::RunSettings s;
        s.position = position;
        try {
            machine::runHeadless(lines, s);
            QFAIL("the run began");
        } catch (const platform::EWarning &e) {
            QCOMPARE(e.message(), QStringLiteral("Konum 0'dan 4095'e kadar bir tamsayı olmalı!"));
        }
    }
};

QTEST_GUILESS_MAIN(TestHeadless)
#include "test_headless.moc"
