// The fast loop against the transitions taken one at a time: sweeps over
// runs of cells (to a tape end in both editions, cut by the step limit or
// by a chunk's end, ending at a halting rule or a missing one) and plain
// transitions end exactly as the same run taken transition by transition
// through the observer, whatever the chunks the run is taken in.

#include <QTest>

#include "machine/linesource.h"
#include "machine/machine.h"
#include "platform/errors.h"

#include <vector>

using machine::Machine;
using machine::TapeEnds;
using machine::TextLines;

namespace {

class Host : public machine::MachineHost {
public:
    QString position;
    QByteArray inscription;
    QStringList messages;
    Machine *m = nullptr;
    QString startPositionText() const override { return position; }
    QByteArray startInscription() const override { return inscription; }
    void appendMessage(const QString &line) override { messages << line; }
    void runStarted() override {}
    // What the window would show as the stop is reported.
    void machineStopped(const QString &) override
    {
        messages << QStringLiteral("head %1, state %2, %3 transitions")
                        .arg(m->headPos())
                        .arg(m->curState())
                        .arg(m->transitions());
    }
    void tapeChanged() override {}
};

// Every transition as an observer sees it: the step, the cell, the state
// and the symbols, the move. Lean, it asks for only those.
class Recorder : public machine::TransitionObserver {
public:
    explicit Recorder(bool lean) : m_lean(lean) {}
    QList<QByteArray> seen;
    void transitionTaken(const machine::Transition &t) override
    {
        seen << QByteArray::number(t.step) + ' ' + QByteArray::number(t.head) + ' ' + QByteArray::number(t.state) + ' '
                + t.read + t.written + ' ' + QByteArray::number(int(t.move));
    }
    bool leanTransitions() const override { return m_lean; }

private:
    bool m_lean;
};

struct End {
    QStringList messages;
    QList<QByteArray> seen; // by the observer
    QByteArray tape;
    qint32 head = 0;
    qint32 state = 0;
    quint64 steps = 0;
    bool running = false;
    QString error;
    bool operator==(const End &) const = default;
};

enum class Observer { None, Whole, Lean };

// With an observer, one call for the whole run.
End runIn(const QByteArray &program, const QString &position, const QByteArray &inscription, TapeEnds ends,
          quint64 limit, quint64 chunk, bool sweeps, Observer observer = Observer::None, bool proveLoops = false)
{
    Host host;
    host.position = position;
    host.inscription = inscription;
    TextLines lines(program);
    Machine m(host, lines, ends);
    host.m = &m;
    Recorder recorder(observer == Observer::Lean);
    if (observer != Observer::None) {
        m.setObserver(&recorder);
        chunk = limit;
    }
    m.setSweeps(sweeps);
    m.setLoopProof(proveLoops);
    QString error;
    try {
        m.step();
        quint64 left = limit;
        while (left > 0 && m.isRunning())
            left -= m.stepMany(std::min(chunk, left));
    } catch (const platform::Error &e) {
        error = e.message();
    }
    if (observer != Observer::None && quint64(recorder.seen.size()) != m.transitions())
        qFatal("the observer missed transitions");
    return End{host.messages, recorder.seen, QByteArray(m.tape().data(), machine::TapeSize), m.headPos(), m.curState(),
               m.transitions(), m.isRunning(), error};
}

} // namespace

class TestFastPath : public QObject {
    Q_OBJECT
private slots:
    void sameEnd_data()
    {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QByteArray>("inscription");
        QTest::addColumn<bool>("lite");
        QTest::addColumn<quint64>("limit");
        const QByteArray right = "001,0,0,>,001\n001,1,1,>,001\n";
        QTest::newRow("off the right end, full edition") << right << "10" << QByteArray("0101") << false << quint64(10000);
        QTest::newRow("held at the right end, reduced edition") << right << "10" << QByteArray("0101") << true << quint64(10000);
        const QByteArray left = "001,0,0,<,001\n001,1,1,<,002\n002,0,0,<,002\n";
        QTest::newRow("off the left end after a change of state") << left << "4000" << QByteArray("1") << false << quint64(10000);
        QTest::newRow("held at the left end") << left << "4000" << QByteArray("1") << true << quint64(10000);
        // The stop comes before the next state shows.
        QTest::newRow("off the left end into another state")
            << QByteArray("001,1,1,<,002\n002,0,1,>,001\n002,1,1,<,001\n") << "1" << QByteArray("1") << false
            << quint64(10000);
        QTest::newRow("the step limit inside a sweep") << right << "0" << QByteArray() << false << quint64(1234);
        QTest::newRow("a sweep to a halting rule")
            << QByteArray("001,0,0,>,001\n001,1,1,>,001\n001,x,y,<,DUR\n") << "0" << QByteArray("0110100x") << false
            << quint64(10000);
        QTest::newRow("a sweep to a missing rule")
            << QByteArray("001,0,0,>,001\n001,1,1,>,001\n") << "0" << QByteArray("0110100x") << false << quint64(10000);
        QTest::newRow("a sweep to a bad next state")
            << QByteArray("001,0,0,>,001\n001,1,1,>,001\n001,x,y,<,abc\n") << "0" << QByteArray("0110100x") << false
            << quint64(10000);
        QTest::newRow("a shuttle between two marks")
            << QByteArray("001,L,L,>,001\n001,0,0,>,001\n001,R,R,<,002\n002,0,0,<,002\n002,L,L,>,001\n") << "0"
            << QByteArray("L" + QByteArray(300, '0') + "R") << false << quint64(100000);
        QTest::newRow("the binary counter")
            << QByteArray("001,L,L,>,001\n001,0,0,>,001\n001,1,1,>,001\n001,R,R,<,002\n002,1,0,<,002\n002,0,1,>,001\n"
                          "002,L,L,>,DUR\n")
            << "0" << QByteArray("L0000000000R") << false << quint64(1000000);
    }
    void sameEnd()
    {
        QFETCH(QByteArray, program);
        QFETCH(QString, position);
        QFETCH(QByteArray, inscription);
        QFETCH(bool, lite);
        QFETCH(quint64, limit);
        const TapeEnds ends = lite ? TapeEnds::Hold : TapeEnds::Stop;
        End single = runIn(program, position, inscription, ends, limit, 0, true, Observer::Whole);
        // An observer of lean transitions sees the same ones, taken by the
        // fast loop; with the loop proof too.
        QCOMPARE(runIn(program, position, inscription, ends, limit, 0, true, Observer::Lean), single);
        QCOMPARE(runIn(program, position, inscription, ends, limit, 0, true, Observer::Lean, true),
                 runIn(program, position, inscription, ends, limit, 0, true, Observer::Whole, true));
        single.seen.clear();
        for (const quint64 chunk : {quint64(1), quint64(7), quint64(4096), limit}) {
            QCOMPARE(runIn(program, position, inscription, ends, limit, chunk, true), single);
            QCOMPARE(runIn(program, position, inscription, ends, limit, chunk, false), single);
        }
    }
};

QTEST_APPLESS_MAIN(TestFastPath)
#include "test_fastpath.moc"
