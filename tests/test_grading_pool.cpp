// The grader's pool of workers, which the command line cannot watch: the
// results come in the order of the programs whatever the number of threads
// and however the cases fall into pieces; the workers never run further
// ahead of the program being written than their window allows, so that a
// slow reader of the output does not make the results pile up in memory;
// and a failure while writing stops the workers and reaches the caller.

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "grader/pool.h"
#include "grader/results.h"

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

// Renders a result as its program's index; notes the furthest program
// rendered while the one before the window was written.
class RecordingReport : public grader::Report {
public:
    void begin(const grader::GradingRun &) override {}
    QByteArray render(const grader::GradingRun &, const grader::ProgramResult &r) const override
    {
        int seen = furthest.load();
        while (r.index > seen && !furthest.compare_exchange_weak(seen, r.index)) {
        }
        // The furthest program rendered before `written` programs were
        // written.
        const int ahead = r.index - written.load();
        int most = mostAhead.load();
        while (ahead > most && !mostAhead.compare_exchange_weak(most, ahead)) {
        }
        return QByteArray::number(r.index);
    }
    void write(const grader::GradingRun &, const grader::ProgramResult &, const QByteArray &) override {}
    void end(const grader::GradingRun &) override {}

    mutable std::atomic<int> furthest{-1};
    mutable std::atomic<int> mostAhead{0};
    std::atomic<int> written{0};
};

// A run of `programs` copies of one halting program on `cases` cases.
bool makeRun(const QTemporaryDir &dir, int programs, int cases, grader::GradingRun *run)
{
    for (int i = 0; i < programs; ++i) {
        const QString path = dir.filePath(QStringLiteral("p%1.vnk").arg(i));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write("001,0,1,>,DUR\n") != 14)
            return false;
        run->programPaths << path;
        grader::Submission row;
        row.path = path;
        run->rows << row;
    }
    for (int i = 0; i < cases; ++i) {
        grader::Case c;
        c.name = QString::number(i + 1);
        c.line = i + 1;
        c.stop = grader::StopCheck::Normal;
        c.tape = "1";
        run->cases << c;
    }
    return true;
}

} // namespace

class TestGradingPool : public QObject {
    Q_OBJECT
private slots:
    void inOrder_data()
    {
        QTest::addColumn<int>("programs");
        QTest::addColumn<int>("cases");
        QTest::addColumn<int>("jobs");
        QTest::newRow("one program, one thread") << 1 << 1 << 1;
        QTest::newRow("more threads than programs") << 3 << 2 << 8;
        // Eight cases make a piece: 9 and 17 leave a short last piece.
        QTest::newRow("a short last piece") << 5 << 9 << 3;
        QTest::newRow("many programs, pieces shared out") << 40 << 17 << 6;
    }
    void inOrder()
    {
        QFETCH(int, programs);
        QFETCH(int, cases);
        QFETCH(int, jobs);
        QTemporaryDir dir;
        grader::GradingRun run;
        QVERIFY(makeRun(dir, programs, cases, &run));
        RecordingReport report;
        QList<int> order;
        QList<int> passed;
        int lastProgress = 0;
        grader::gradeAll(
            run, jobs, {&report},
            [&](const grader::ProgramResult &r) {
                order << r.index;
                passed << r.passed;
                QCOMPARE(r.rendered.size(), size_t(1));
                QCOMPARE(r.rendered[0], QByteArray::number(r.index));
            },
            [&](int done) { lastProgress = done; });
        QList<int> expected;
        for (int i = 0; i < programs; ++i)
            expected << i;
        QCOMPARE(order, expected);
        QCOMPARE(passed, QList<int>(programs, cases));
        QCOMPARE(lastProgress, programs);
    }

    // A reader that takes its time: the workers wait within four programs
    // a thread of the one being written.
    void slowReaderHoldsTheWorkersBack()
    {
        QTemporaryDir dir;
        grader::GradingRun run;
        QVERIFY(makeRun(dir, 60, 3, &run));
        RecordingReport report;
        const int jobs = 4;
        grader::gradeAll(
            run, jobs, {&report},
            [&](const grader::ProgramResult &) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                ++report.written;
            },
            [](int) {});
        QCOMPARE(report.furthest.load(), 59);
        QVERIFY2(report.mostAhead.load() <= 4 * jobs, qPrintable(QString::number(report.mostAhead.load())));
    }

    // A write that fails (a full disk) ends the grading with its error;
    // the workers are stopped, not left running.
    void failedWriteStopsTheWorkers()
    {
        QTemporaryDir dir;
        grader::GradingRun run;
        QVERIFY(makeRun(dir, 30, 9, &run));
        RecordingReport report;
        int delivered = 0;
        bool thrown = false;
        try {
            grader::gradeAll(
                run, 4, {&report},
                [&](const grader::ProgramResult &) {
                    if (++delivered == 3)
                        throw std::runtime_error("disk full");
                },
                [](int) {});
        } catch (const std::runtime_error &e) {
            thrown = QByteArray(e.what()) == "disk full";
        }
        QVERIFY(thrown);
        QCOMPARE(delivered, 3);
        // No worker went on once the grading ended: nothing beyond the
        // window was rendered.
        QVERIFY2(report.furthest.load() < 3 + 4 * 4, qPrintable(QString::number(report.furthest.load())));
    }
};

QTEST_GUILESS_MAIN(TestGradingPool)
#include "test_grading_pool.moc"
