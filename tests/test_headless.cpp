// One run without a window, as the runner, the grader and the run history
// take it: what it stopped with, whether the step limit ended it, the error
// of a bad next state, the tape ends of both editions, and the message box's
// lines in their order.

#include <QTest>

#include "machine/headless.h"
#include "machine/linesource.h"
#include "platform/errors.h"

#include <QRandomGenerator>
#include <optional>

Q_DECLARE_METATYPE(std::optional<quint64>)

namespace {

// A random program of up to four states over 0, 1, a and b: rules missing,
// rules that halt, that go to a state without rules or to a next state that
// is not a number, and comment lines between the states.
QByteArray randomProgram(QRandomGenerator &g)
{
    QByteArray program;
    const int states = 1 + int(g.bounded(4));
    const char symbols[] = "01ab";
    const char moves[] = "<>-";
    for (int state = 1; state <= states; ++state) {
        for (int c = 0; c < 4; ++c) {
            if (g.bounded(6) == 0)
                continue;
            program += QString::asprintf("%03d,%c,%c,%c,", state, symbols[c], symbols[g.bounded(4)], moves[g.bounded(3)])
                           .toLatin1();
            const int kind = int(g.bounded(20));
            program += kind == 0 ? QByteArray("DUR")
                : kind == 1      ? QByteArray("x")
                                 : QByteArray::number(1 + int(g.bounded(states + 1))).rightJustified(3, '0');
            program += '\n';
        }
        if (g.bounded(4) == 0)
            program += "; a note\n";
    }
    return program;
}

QByteArray randomWord(QRandomGenerator &g)
{
    // z and \xf0 (ğ) are read by no rule: such a run needs codes of its own.
    const char letters[] = "01ab01abz\xf0";
    QByteArray word;
    for (int n = int(g.bounded(12)); n > 0; --n)
        word += letters[g.bounded(10)];
    return word;
}

} // namespace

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
        QCOMPARE(r.statusLine(), QStringLiteral("Konum: %1   Durum: %2").arg(r.head).arg(r.state));
        QVERIFY(!r.loop);

        // The message box: the reset's line, then two lines a stop.
        QStringList expected{QStringLiteral("Program çalıştırıldı.")};
        for (const QString &stop : stops)
            expected << QStringLiteral("Program sonlandı:") << QStringLiteral("   ") + stop;
        QCOMPARE(messages, expected);
    }

    // One runner kept for runs of many programs in any order, with and
    // without their shared tables, in both editions, watched for loops or
    // not, with long runs that leave much of the tape written before short
    // ones: every result is that of a fresh machine's run.
    void reusedRunner()
    {
        QRandomGenerator g(20270103);
        struct Program {
            machine::TextLines lines;
            std::shared_ptr<const machine::SharedTables> tables;
        };
        std::vector<std::unique_ptr<Program>> programs;
        for (int i = 0; i < 40; ++i) {
            auto p = std::make_unique<Program>();
            p->lines.setText(randomProgram(g));
            p->tables = machine::SharedTables::build(p->lines);
            QVERIFY(p->tables);
            programs.push_back(std::move(p));
        }
        machine::HeadlessRunner runner;
        for (int i = 0; i < 4000; ++i) {
            Program &p = *programs[g.bounded(int(programs.size()))];
            if (g.bounded(200) == 0) {
                // A new text in the same object: its tables are no longer
                // those of the text.
                p.lines.setText(randomProgram(g));
                if (g.bounded(2) == 0)
                    p.tables = machine::SharedTables::build(p.lines);
            }
            machine::RunSettings s;
            const int where = int(g.bounded(3));
            s.position = where == 0 ? int(g.bounded(4)) : where == 1 ? machine::TapeSize - 1 - int(g.bounded(4)) : int(g.bounded(machine::TapeSize));
            s.inscription = randomWord(g);
            s.ends = g.bounded(2) ? machine::TapeEnds::Hold : machine::TapeEnds::Stop;
            s.stepLimit = g.bounded(4) == 0 ? quint64(20000) : quint64(g.bounded(300));
            s.proveLoops = g.bounded(2) == 0;
            s.tape = g.bounded(2) ? machine::RunSettings::Tape::Used : machine::RunSettings::Tape::Whole;
            const bool shared = g.bounded(3) != 0;
            const QString what = QStringLiteral("run %1: %2 at %3").arg(i).arg(QString::fromLatin1(p.lines.line(0).data())).arg(s.position);

            if (g.bounded(100) == 0) {
                // A reset refused leaves nothing behind for the next run.
                s.position = machine::TapeSize;
                QVERIFY_THROWS_EXCEPTION(platform::EWarning, runner.run(p.lines, s, shared ? p.tables : nullptr));
                continue;
            }
            const machine::RunResult got = runner.run(p.lines, s, shared ? p.tables : nullptr);
            machine::RunSettings whole = s;
            whole.tape = machine::RunSettings::Tape::Whole;
            const machine::RunResult fresh = machine::runHeadless(p.lines, whole);

            QVERIFY2(got.stops == fresh.stops, qPrintable(what));
            QVERIFY2(got.stop == fresh.stop && got.error == fresh.error, qPrintable(what));
            QVERIFY2(got.steps == fresh.steps && got.stepLimit == fresh.stepLimit, qPrintable(what));
            QVERIFY2(got.head == fresh.head && got.state == fresh.state, qPrintable(what));
            QVERIFY2(got.loop.has_value() == fresh.loop.has_value(), qPrintable(what));
            if (got.loop)
                QVERIFY2(got.loop->start == fresh.loop->start && got.loop->length == fresh.loop->length, qPrintable(what));
            if (s.tape == machine::RunSettings::Tape::Whole) {
                QVERIFY2(got.tape == fresh.tape, qPrintable(what));
            } else {
                // The used cells: from the first to the last that is not
                // blank, found here in the whole tape.
                qsizetype from = 0;
                qsizetype to = fresh.tape.size();
                while (from < to && fresh.tape[from] == machine::Blank)
                    ++from;
                while (to > from && fresh.tape[to - 1] == machine::Blank)
                    --to;
                QVERIFY2(got.tape == fresh.tape.mid(from, to - from), qPrintable(what));
                QVERIFY2(got.tapeFrom == (from < to ? from : fresh.head), qPrintable(what));
            }
        }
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
