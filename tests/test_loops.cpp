// The loop proof: a run that comes back to a configuration (state, head,
// whole tape) is stopped with "sonsuz döngü." and the least start and length
// of its loop; every other run ends exactly as it does without the proof.
// The start and the length are checked against a plain model that keeps
// every configuration of the run in a map.

#include <QRandomGenerator>
#include <QTest>

#include "machine/linesource.h"
#include "machine/machine.h"
#include "machine/messages.h"
#include "machine/quiethost.h"
#include "machine/runcontrol.h"

#include <string>
#include <unordered_map>

using machine::Machine;
using machine::TapeEnds;
using machine::TextLines;

namespace {

struct Setup {
    QByteArray program;
    QString position = QStringLiteral("0");
    QByteArray inscription;
    TapeEnds ends = TapeEnds::Stop;
};

struct Outcome {
    QStringList stops;
    quint64 steps = 0;
    qint32 head = 0;
    qint32 state = 0;
    QByteArray tape;
    std::optional<machine::Loop> loop;
    bool error = false;
};

Outcome runTo(const Setup &s, quint64 limit, bool proveLoops)
{
    machine::QuietHost host(s.position, s.inscription);
    TextLines lines(s.program);
    Machine m(host, lines, s.ends);
    m.setLoopProof(proveLoops);
    machine::RunToEnd run(m);
    run.setStepLimit(limit);
    Outcome o;
    try {
        run.begin();
        run.runFor(-1);
    } catch (const std::exception &) {
        o.error = true;
    }
    o.stops = host.stops();
    o.steps = m.transitions();
    o.head = m.headPos();
    o.state = m.curState();
    o.tape = QByteArray(m.tape().data(), machine::TapeSize);
    o.loop = m.loop();
    return o;
}

// The model: one transition at a time, every configuration in a map, until
// one comes again (the loop), the run stops or `limit` transitions are taken.
struct Model {
    bool stopped = false;
    std::optional<machine::Loop> loop;
};

Model model(const Setup &s, quint64 limit)
{
    machine::QuietHost host(s.position, s.inscription);
    TextLines lines(s.program);
    Machine m(host, lines, s.ends);
    std::unordered_map<std::string, quint64> seen;
    auto key = [&] {
        std::string k(m.tape().data(), machine::TapeSize);
        k += std::to_string(m.headPos()) + ',' + std::to_string(m.curState());
        return k;
    };
    Model r;
    try {
        m.step();
        for (quint64 t = 0; t <= limit && m.isRunning(); ++t) {
            const auto [it, fresh] = seen.try_emplace(key(), t);
            if (!fresh) {
                r.loop = machine::Loop{it->second, t - it->second};
                return r;
            }
            m.stepMany(1);
        }
    } catch (const std::exception &) {
    }
    r.stopped = !m.isRunning();
    return r;
}

// "L", `width` blanks and "R": state 1 writes x from L to R, then states 2
// and 3 go back and forth between the two ends for ever. The loop starts
// once state 1 has reached R, and one round is two crossings.
Setup shuttle(int width, TapeEnds ends = TapeEnds::Stop)
{
    Setup s;
    s.program = "001,L,L,>,001\n001,0,x,>,001\n001,R,R,<,002\n"
                "002,x,x,<,002\n002,L,L,>,003\n003,x,x,>,003\n003,R,R,<,002\n";
    s.inscription = "L" + QByteArray(width, '0') + "R";
    s.ends = ends;
    return s;
}

// A random program of up to three states over the symbols 0, 1 and 2.
Setup randomProgram(QRandomGenerator &g, bool lite)
{
    Setup s;
    const int states = 1 + int(g.bounded(3));
    const char symbols[] = "012";
    const char moves[] = "<>-";
    for (int state = 1; state <= states; ++state) {
        for (int c = 0; c < 3; ++c) {
            if (g.bounded(8) == 0)
                continue; // a missing rule
            const int next = 1 + int(g.bounded(states + 1));
            s.program += QString::asprintf("%03d,%c,%c,%c,", state, symbols[c], symbols[g.bounded(3)],
                                           moves[g.bounded(3)]).toLatin1();
            s.program += g.bounded(12) == 0 ? QByteArray("DUR")
                                            : QString::asprintf("%03d", std::min(next, states)).toLatin1();
            s.program += '\n';
        }
    }
    const int positions[] = {0, 1, 2, 2048, 4094, 4095};
    s.position = QString::number(positions[g.bounded(6)]);
    for (int i = int(g.bounded(4)); i > 0; --i)
        s.inscription += symbols[g.bounded(3)];
    s.ends = lite ? TapeEnds::Hold : TapeEnds::Stop;
    return s;
}

} // namespace

Q_DECLARE_METATYPE(Setup)

class TestLoops : public QObject {
    Q_OBJECT
private slots:
    // Programs whose loops are known, each given exactly four times the
    // loop's start and length as its step limit: the least limit with which
    // the proof must still catch it.
    void knownLoops_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<quint64>("start");
        QTest::addColumn<quint64>("length");
        Setup stay;
        stay.program = "001,0,0,-,001";
        QTest::newRow("the first configuration again at once") << stay << quint64(0) << quint64(1);
        Setup swing;
        swing.program = "001,0,0,>,002\n002,0,0,<,001";
        QTest::newRow("two cells back and forth") << swing << quint64(0) << quint64(2);
        Setup wall;
        wall.program = "001,0,1,>,001\n001,1,1,>,001";
        wall.ends = TapeEnds::Hold;
        QTest::newRow("the reduced edition held at the right end") << wall << quint64(4096) << quint64(1);
        wall.program = "001,0,1,<,001\n001,1,1,<,001";
        wall.position = QStringLiteral("4095");
        QTest::newRow("the reduced edition held at the left end") << wall << quint64(4096) << quint64(1);
        QTest::newRow("a loop that starts late") << shuttle(1000) << quint64(1002) << quint64(2002);
        QTest::newRow("a long round") << shuttle(4000) << quint64(4002) << quint64(8002);
        Setup flip;
        // The cell flips between 0 and 1 while the state counts to three:
        // the configuration comes again after six transitions, not three.
        flip.program = "001,0,1,-,002\n001,1,0,-,002\n002,0,1,-,003\n002,1,0,-,003\n003,0,1,-,001\n003,1,0,-,001";
        QTest::newRow("the least length, not the state's period") << flip << quint64(0) << quint64(6);
    }
    void knownLoops()
    {
        QFETCH(Setup, setup);
        QFETCH(quint64, start);
        QFETCH(quint64, length);
        const Model m = model(setup, 4 * (start + length) + 2);
        QVERIFY(m.loop);
        QCOMPARE(m.loop->start, start);
        QCOMPARE(m.loop->length, length);

        const Outcome o = runTo(setup, 4 * (start + length), true);
        QVERIFY(o.loop);
        QCOMPARE(o.loop->start, start);
        QCOMPARE(o.loop->length, length);
        QCOMPARE(o.stops, QStringList{machine::loopReason()});
        QVERIFY(o.steps <= 4 * (start + length));
        QVERIFY(o.steps >= start + length);
    }

    // Random small programs in both editions, from the tape's ends and its
    // middle: a loop the model finds within a quarter of the step limit is
    // proved with the model's start and length, a proved loop is always the
    // model's, and a run that stops ends as it does without the proof.
    void randomPrograms_data()
    {
        QTest::addColumn<Setup>("setup");
        QRandomGenerator g(20270103);
        for (int i = 0; i < 300; ++i) {
            const bool lite = i % 2;
            QTest::addRow("%d %s", i, lite ? "reduced" : "full") << randomProgram(g, lite);
        }
    }
    void randomPrograms()
    {
        QFETCH(Setup, setup);
        constexpr quint64 limit = 2000;
        const Model m = model(setup, limit);
        const Outcome with = runTo(setup, limit, true);
        const Outcome without = runTo(setup, limit, false);
        if (with.loop) {
            QVERIFY(m.loop);
            QCOMPARE(with.loop->start, m.loop->start);
            QCOMPARE(with.loop->length, m.loop->length);
            QCOMPARE(with.stops, QStringList{machine::loopReason()});
            // Up to the proof, the run is the one without it.
            const Outcome upTo = runTo(setup, with.steps, false);
            QCOMPARE(with.head, upTo.head);
            QCOMPARE(with.state, upTo.state);
            QCOMPARE(with.tape, upTo.tape);
        } else {
            QVERIFY2(!m.loop || 4 * (m.loop->start + m.loop->length) > limit, "a loop within the limit went unproved");
            QCOMPARE(with.stops, without.stops);
            QCOMPARE(with.steps, without.steps);
            QCOMPARE(with.head, without.head);
            QCOMPARE(with.state, without.state);
            QCOMPARE(with.tape, without.tape);
            QCOMPARE(with.error, without.error);
        }
    }

    // Runs that stop are untouched by the proof, however long they are.
    void haltingRuns_data()
    {
        QTest::addColumn<Setup>("setup");
        Setup counter;
        counter.program = "001,L,L,>,001\n001,0,0,>,001\n001,1,1,>,001\n001,R,R,<,002\n"
                          "002,1,0,<,002\n002,0,1,>,001\n002,L,L,>,DUR\n";
        counter.inscription = "L" + QByteArray(12, '0') + "R";
        QTest::newRow("a binary counter") << counter;
        Setup off;
        off.program = "001,0,1,>,001";
        QTest::newRow("off the right end") << off;
        Setup missing;
        missing.program = "001,0,1,>,002\n002,0,1,<,001";
        QTest::newRow("a missing rule after a write") << missing;
    }
    void haltingRuns()
    {
        QFETCH(Setup, setup);
        const Outcome with = runTo(setup, 10000000, true);
        const Outcome without = runTo(setup, 10000000, false);
        QVERIFY(!with.loop);
        QCOMPARE(with.stops, without.stops);
        QCOMPARE(with.steps, without.steps);
        QCOMPARE(with.head, without.head);
        QCOMPARE(with.state, without.state);
        QCOMPARE(with.tape, without.tape);
    }

    // A head moved by hand during a run: what follows no longer comes from
    // the reset, so the run is not proved.
    void headMovedByHand()
    {
        machine::QuietHost host(QStringLiteral("0"), QByteArray());
        TextLines lines("001,0,0,>,002\n002,0,0,<,001");
        Machine m(host, lines);
        m.setLoopProof(true);
        m.step();
        m.setHeadPos(100);
        m.stepMany(1000);
        QVERIFY(m.isRunning());
        QVERIFY(!m.loop());
    }
};

QTEST_APPLESS_MAIN(TestLoops)
#include "test_loops.moc"
