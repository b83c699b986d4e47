// Grading a class, five ratios measured in one run, the first four as
// whole processes:
//   1. a class of 60 programs (the word-copying sample kopya.vnk and 59
//      mutations of it) on 200 words of 10 to 100 letters: a loop that
//      starts varnok-run once per case and compares its last line with the
//      expected tape, against varnok-grade with every core (goal: at least
//      30);
//   2. the same grading with -j 1 against -j with every core (goal: at
//      least 0.7 times the number of cores), and the same for two classes
//      of short runs, 200 words of 1 to 4 letters: 5,300 programs (the
//      sample and every mutation of it, each about as often) and the 600
//      below;
//   3. the peak resident memory of varnok-grade for 600 programs against 60
//      (goal: at most 1.5; results are written as they come);
//   4. the same grading with the teacher's page and every student's
//      feedback page (a picture of a failed run in each) against the JSON
//      alone (goal: at most 3);
//   5. the looping part of the class (the mutations that loop on some
//      case), with the default step limit of 10,000,000, graded by the
//      grader's own code as varnok-grade grades it, every run watched for a
//      loop, against the same grading with every looping run taking its
//      whole step limit, as before loops were proved (goal: a tiny
//      fraction).
//
//   5. the peak resident memory of varnok-grade --json for 45 programs on
//      100,000 cases against 45 programs on 1,000, at -j 1 and at the
//      ceiling of workers (twice the cores) (goal: at most 1.5).
//
//   bench_grade [--no-loop]     (--no-loop: the last three ratios only)
//   bench_grade --write DIR     (writes the classes and their cases into DIR)

#include "process.h"

#include "grader/casetable.h"
#include "grader/files.h"
#include "grader/pool.h"
#include "grader/results.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

namespace {

using bench::Run;
using bench::spawn;

QByteArray program(const QList<QByteArray> &lines)
{
    return lines.join("\r\n") + "\r\n";
}

// The sample and its mutations, each a rule changed in one field: another
// symbol written, the other move, another next state; spread evenly over
// every such change.
QList<QByteArray> classPrograms(const QList<QByteArray> &sample, int count)
{
    QList<QList<QByteArray>> mutations;
    for (qsizetype i = 0; i < sample.size(); ++i) {
        const QByteArray rule = sample[i];
        if (rule.size() < 13 || rule[0] < '0' || rule[0] > '9')
            continue;
        for (const char w : {'a', 'b', 'A', 'B', '=', '0'}) {
            if (w == rule[6])
                continue;
            QList<QByteArray> p = sample;
            p[i][6] = w;
            mutations << p;
        }
        QList<QByteArray> moved = sample;
        moved[i][8] = rule[8] == '>' ? '<' : '>';
        mutations << moved;
        for (int next = 1; next <= 6; ++next) {
            const QByteArray field = QByteArray::number(next).rightJustified(3, '0');
            if (rule.mid(10, 3) == field)
                continue;
            QList<QByteArray> p = sample;
            p[i].replace(10, 3, field);
            mutations << p;
        }
    }
    QList<QByteArray> programs{program(sample)};
    for (int k = 1; programs.size() < count; ++k)
        programs << program(mutations[(qsizetype(k) * mutations.size() / count) % mutations.size()]);
    return programs;
}

// Counts the runs of a program that were proved to loop: the text it hands
// back is that number.
class LoopCount : public grader::Report {
public:
    void begin(const grader::GradingRun &) override {}
    QByteArray render(const grader::GradingRun &, const grader::ProgramResult &r) const override
    {
        int loops = 0;
        for (const grader::CaseResult &c : r.cases)
            loops += c.outcome.loop ? 1 : 0;
        return QByteArray::number(loops);
    }
    void write(const grader::GradingRun &, const grader::ProgramResult &, const QByteArray &) override {}
    void end(const grader::GradingRun &) override {}
};

// Grades `run` on `jobs` threads; the seconds it took, and each program's
// number of proved loops.
double grade(const grader::GradingRun &run, int jobs, QList<int> *loops = nullptr)
{
    LoopCount count;
    QElapsedTimer clock;
    clock.start();
    grader::gradeAll(
        run, jobs, {&count},
        [&](const grader::ProgramResult &r) {
            if (loops)
                *loops << r.rendered[0].toInt();
        },
        [](int) {});
    return clock.nsecsElapsed() / 1e9;
}

// The fifth ratio: of the class in `folder`, the programs that loop on
// some of the cases, graded with and without the proof, each case with the
// step limit a table gives when it names none.
void loopingClass(const QString &folder, const QString &casesFile, int cores)
{
    grader::GradingRun run;
    run.caseFile = casesFile;
    // The table stays while its cases, views of its texts, are copied.
    const grader::CaseTable table = grader::parseCaseTable(grader::readCaseTable(casesFile), casesFile);
    QList<grader::Case> cases = table.cases.toList();
    for (grader::Case &c : cases)
        c.steps = grader::DefaultStepLimit;
    run.cases = cases;
    auto setPrograms = [&](const QStringList &paths) {
        run.programPaths = paths;
        run.rows.clear();
        for (const QString &path : paths)
            run.rows << grader::Submission{path, std::nullopt, QString(), false};
    };
    setPrograms(grader::programsInFolder(folder));
    run.keepOutcomes = true;
    QList<int> loops;
    grade(run, cores, &loops);
    QStringList looping;
    int looped = 0;
    for (qsizetype i = 0; i < loops.size(); ++i) {
        if (loops[i] > 0) {
            looping << run.programPaths[i];
            looped += loops[i];
        }
    }
    if (looping.isEmpty()) {
        std::printf("looping class: no program of the class loops\n");
        return;
    }
    setPrograms(looping);
    run.keepOutcomes = false;
    double proved = 1e9;
    for (int i = 0; i < 3; ++i)
        proved = std::min(proved, grade(run, cores));
    run.proveLoops = false;
    const double limited = grade(run, cores);
    std::printf("looping class: %d programs x %d cases, %d runs proved to loop, step limit %lld; graded with the proof / "
                "every run to its step limit: %.4f (%.3f s / %.2f s; goal: a tiny fraction)\n",
                int(looping.size()), int(run.cases.size()), looped, qlonglong(grader::DefaultStepLimit), proved / limited, proved,
                limited);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Peak memory against the number of cases: 45 programs of the class on
// 1,000 and on 100,000 short words (2 to 6 letters, so that the runs are
// quick), with --json, at -j 1 and at the ceiling of workers.
// Writes the 45 programs into ROOT/class45 and their two case tables,
// ROOT/cases1000.tsv and ROOT/cases100000.tsv; returns the tables.
std::pair<QString, QString> writeMemoryClass(const QList<QByteArray> &programs, const QString &root)
{
    const QString folder = root + QStringLiteral("/class45");
    QDir().mkpath(folder);
    for (int i = 0; i < 45; ++i)
        writeFile(folder + QStringLiteral("/p%1.vnk").arg(i, 2, 10, QLatin1Char('0')), programs[i]);
    QRandomGenerator rng(45);
    QByteArray table;
    QString tables[2];
    for (const int count : {1000, 100000}) {
        table.clear();
        for (int c = 0; c < count; ++c) {
            QByteArray word;
            const int length = 2 + int(rng.bounded(5));
            for (int b = 0; b < length; ++b)
                word += rng.bounded(2) ? 'a' : 'b';
            table += "c" + QByteArray::number(c + 1) + "\t0\t" + word + "\tnormal\t" + word + '=' + word + "\t10000\n";
        }
        tables[count == 1000 ? 0 : 1] = root + QStringLiteral("/cases%1.tsv").arg(count);
        writeFile(tables[count == 1000 ? 0 : 1], table);
    }
    return {tables[0], tables[1]};
}

void memoryByCases(const QList<QByteArray> &programs, const QString &root, int cores)
{
    const QString folder = root + QStringLiteral("/class45");
    const auto [fewCases, manyCases] = writeMemoryClass(programs, root);
    const QString tables[2] = {fewCases, manyCases};
    const QString json = root + QStringLiteral("/memory.json");
    const QString grader = QCoreApplication::applicationDirPath() + QStringLiteral("/../grader/varnok-grade");
    for (const int jobs : {1, 2 * cores}) {
        const QString j = QString::number(jobs);
        const Run few = spawn(grader, {QStringLiteral("-j"), j, QStringLiteral("--json"), json, tables[0], folder});
        const Run many = spawn(grader, {QStringLiteral("-j"), j, QStringLiteral("--json"), json, tables[1], folder});
        std::printf("resident memory at -j %d, 45 programs x 100,000 cases / x 1,000, --json: %.2f (%.1f MB / %.1f MB, "
                    "%.1f s / %.2f s; goal <= 1.5)\n",
                    jobs, double(many.maxRssKb) / double(few.maxRssKb), many.maxRssKb / 1024.0, few.maxRssKb / 1024.0,
                    many.seconds, few.seconds);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString dir = QCoreApplication::applicationDirPath();
    const QString grader = dir + QStringLiteral("/../grader/varnok-grade");
    const QString runner = dir + QStringLiteral("/../runner/varnok-run");
    const int cores = QThread::idealThreadCount();

    const QStringList args = app.arguments();
    const bool loop = !args.contains(QStringLiteral("--no-loop"));
    const qsizetype write = args.indexOf(QStringLiteral("--write"));
    QTemporaryDir tmp;
    const QDir root(write > 0 && write + 1 < args.size() ? args[write + 1] : tmp.path());
    const QString small = root.filePath(QStringLiteral("class60"));
    const QString large = root.filePath(QStringLiteral("class600"));
    const QString huge = root.filePath(QStringLiteral("class5300"));
    QDir().mkpath(small);
    QDir().mkpath(large);
    QDir().mkpath(huge);
    QFile sampleFile(QStringLiteral(VARNOK_SOURCE_DIR "/examples/kopya.vnk"));
    if (!sampleFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read the sample kopya.vnk\n");
        return 1;
    }
    const QList<QByteArray> sample = sampleFile.readAll().split('\n');
    QList<QByteArray> lines;
    for (const QByteArray &l : sample)
        lines << (l.endsWith('\r') ? l.chopped(1) : l);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QList<QByteArray> programs = classPrograms(lines, 60);
    // The large class is the small one ten times over, in the same order.
    for (qsizetype i = 0; i < programs.size(); ++i) {
        writeFile(small + QStringLiteral("/p%1.vnk").arg(i, 2, 10, QLatin1Char('0')), programs[i]);
        for (int copy = 0; copy < 10; ++copy)
            writeFile(large + QStringLiteral("/%1-p%2.vnk").arg(copy).arg(i, 2, 10, QLatin1Char('0')), programs[i]);
    }
    const QList<QByteArray> many = classPrograms(lines, 5300);
    for (qsizetype i = 0; i < many.size(); ++i)
        writeFile(huge + QStringLiteral("/p%1.vnk").arg(i, 4, 10, QLatin1Char('0')), many[i]);

    // 200 words of a and b, 10 to 100 letters; the expected tape is the
    // word, "=" and the word again. A mutation that never halts meets the
    // step limit of a million.
    QRandomGenerator rng(2026);
    QByteArray table;
    QList<std::pair<QByteArray, QByteArray>> cases;
    for (int c = 0; c < 200; ++c) {
        QByteArray word;
        const int length = 10 + int(rng.bounded(91));
        for (int b = 0; b < length; ++b)
            word += rng.bounded(2) ? 'a' : 'b';
        cases << std::pair{word, word + '=' + word};
        table += "c" + QByteArray::number(c + 1) + "\t0\t" + word + "\tnormal\t" + cases.last().second + "\t1000000\n";
    }
    const QString casesFile = root.filePath(QStringLiteral("cases.tsv"));
    writeFile(casesFile, table);
    // A class of short runs: 200 words of 1 to 4 letters, each a run of a
    // few dozen transitions, where the work of a case around its run counts.
    QByteArray shortTable;
    for (int c = 0; c < 200; ++c) {
        QByteArray word;
        for (int b = 1 + int(rng.bounded(4)); b > 0; --b)
            word += rng.bounded(2) ? 'a' : 'b';
        shortTable += "s" + QByteArray::number(c + 1) + "\t0\t" + word + "\tnormal\t" + word + '=' + word + "\t1000\n";
    }
    const QString shortFile = root.filePath(QStringLiteral("short.tsv"));
    writeFile(shortFile, shortTable);

    if (write > 0) {
        writeMemoryClass(programs, root.path());
        return 0;
    }

    // The loop: one varnok-run a case, its last line compared.
    const QString last = tmp.filePath(QStringLiteral("run.out"));
    QElapsedTimer loopClock;
    loopClock.start();
    int loopPassed = 0;
    for (qsizetype i = 0; loop && i < programs.size(); ++i) {
        const QString file = small + QStringLiteral("/p%1.vnk").arg(i, 2, 10, QLatin1Char('0'));
        for (const auto &[in, out] : cases) {
            const Run r = spawn(runner, {QStringLiteral("--tape"), QString::fromLatin1(in), QStringLiteral("--max-steps"),
                                         QStringLiteral("1000000"), file},
                                last);
            QFile f(last);
            f.open(QIODevice::ReadOnly);
            const QByteArray output = f.readAll();
            const QByteArray tape = output.trimmed().split('\n').last();
            if (r.status == 0 && tape.mid(tape.indexOf(": ") + 2) == out)
                ++loopPassed;
        }
    }
    const double loopSeconds = loopClock.nsecsElapsed() / 1e9;

    // The grader three times each way: the fastest time, the largest peak
    // resident size.
    const QString json = tmp.filePath(QStringLiteral("r.json"));
    const Run all = bench::best(grader, {QStringLiteral("--json"), json, casesFile, small});
    const Run one = bench::best(grader, {QStringLiteral("-j"), QStringLiteral("1"), QStringLiteral("--json"), json, casesFile, small});
    const Run big = bench::best(grader, {QStringLiteral("--json"), json, casesFile, large});
    const Run manyAll = bench::best(grader, {QStringLiteral("--json"), json, shortFile, huge});
    const Run manyOne = bench::best(grader, {QStringLiteral("-j"), QStringLiteral("1"), QStringLiteral("--json"), json, shortFile, huge});
    const Run shortAll = bench::best(grader, {QStringLiteral("--json"), json, shortFile, large});
    const Run shortOne = bench::best(grader, {QStringLiteral("-j"), QStringLiteral("1"), QStringLiteral("--json"), json, shortFile, large});
    // The teacher's page and a feedback page a student, each with the
    // picture of a failed run, against the JSON alone.
    const Run pages = bench::best(grader, {QStringLiteral("--json"), json, QStringLiteral("--html"), tmp.filePath(QStringLiteral("c.html")),
                                           QStringLiteral("--feedback"), tmp.filePath(QStringLiteral("feedback")), casesFile, small});

    if (loop) {
        std::printf("class: 60 programs x 200 cases; %d of the 12000 runs passed in the loop\n", loopPassed);
        std::printf("varnok-run once per case, a loop / varnok-grade -j %d: %.1f (%.2f s / %.3f s; goal >= 30)\n", cores,
                    loopSeconds / all.seconds, loopSeconds, all.seconds);
    }
    std::printf("varnok-grade -j 1 / -j %d: %.1f (%.3f s / %.3f s; goal >= %.1f, 0.7 x %d cores)\n", cores,
                one.seconds / all.seconds, one.seconds, all.seconds, 0.7 * cores, cores);
    std::printf("short runs, 5300 programs x 200 words of 1-4 letters, varnok-grade -j 1 / -j %d: %.1f (%.3f s / %.3f s; "
                "goal >= %.1f)\n",
                cores, manyOne.seconds / manyAll.seconds, manyOne.seconds, manyAll.seconds, 0.7 * cores);
    std::printf("short runs, 600 programs x 200 words of 1-4 letters, varnok-grade -j 1 / -j %d: %.1f (%.3f s / %.3f s; "
                "goal >= %.1f)\n",
                cores, shortOne.seconds / shortAll.seconds, shortOne.seconds, shortAll.seconds, 0.7 * cores);
    std::printf("resident memory, 600 programs / 60: %.2f (%.1f MB / %.1f MB; goal <= 1.5)\n",
                double(big.maxRssKb) / double(all.maxRssKb), big.maxRssKb / 1024.0, all.maxRssKb / 1024.0);
    std::printf("varnok-grade with --html and --feedback / without: %.2f (%.3f s / %.3f s; goal <= 3, 61 pages written)\n",
                pages.seconds / all.seconds, pages.seconds, all.seconds);
    loopingClass(small, casesFile, cores);
    memoryByCases(programs, tmp.path(), cores);
    return 0;
}
