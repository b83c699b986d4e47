// Grading a class, as whole processes, three ratios measured in one run:
//   1. a class of 60 programs (the word-copying sample kopya.vnk and 59
//      mutations of it) on 200 words of 10 to 100 letters: a loop that
//      starts varnok-run once per case and compares its last line with the
//      expected tape, against varnok-grade with every core (goal: at least
//      30);
//   2. the same grading with -j 1 against -j with every core (goal: at
//      least 0.7 times the number of cores);
//   3. the peak resident memory of varnok-grade for 600 programs against 60
//      (goal: at most 1.5; results are written as they come).
//
//   bench_grade [--no-loop]     (--no-loop: the last two ratios only)
//   bench_grade --write DIR     (writes the class and its cases into DIR)

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

extern char **environ;

namespace {

struct Run {
    double seconds = 0;
    long maxRssKb = 0;
    int status = -1;
};

// Starts `program` with `args`, its standard output into `out` (or
// /dev/null), and waits; the child's peak resident size comes from wait4.
Run spawn(const QString &program, const QStringList &args, const QString &out = QStringLiteral("/dev/null"))
{
    QList<QByteArray> bytes{QFile::encodeName(program)};
    for (const QString &a : args)
        bytes << a.toUtf8();
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, QFile::encodeName(out).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Run r;
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    struct rusage usage;
    wait4(pid, &status, 0, &usage);
    r.seconds = clock.nsecsElapsed() / 1e9;
    r.maxRssKb = usage.ru_maxrss;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    posix_spawn_file_actions_destroy(&actions);
    return r;
}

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

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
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
    QDir().mkpath(small);
    QDir().mkpath(large);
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

    if (write > 0)
        return 0;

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
    auto best = [&](const QStringList &args) {
        Run b;
        b.seconds = 1e100;
        for (int i = 0; i < 3; ++i) {
            const Run r = spawn(grader, args);
            if (r.status < 0 || r.status > 1) {
                std::fprintf(stderr, "varnok-grade failed with %d\n", r.status);
                std::exit(1);
            }
            // The fastest time, and the largest peak of the three.
            const long rss = std::max(b.maxRssKb, r.maxRssKb);
            if (r.seconds < b.seconds)
                b = r;
            b.maxRssKb = rss;
        }
        return b;
    };
    const QString json = tmp.filePath(QStringLiteral("r.json"));
    const Run all = best({QStringLiteral("--json"), json, casesFile, small});
    const Run one = best({QStringLiteral("-j"), QStringLiteral("1"), QStringLiteral("--json"), json, casesFile, small});
    const Run big = best({QStringLiteral("--json"), json, casesFile, large});

    if (loop) {
        std::printf("class: 60 programs x 200 cases; %d of the 12000 runs passed in the loop\n", loopPassed);
        std::printf("varnok-run once per case, a loop / varnok-grade -j %d: %.1f (%.2f s / %.3f s; goal >= 30)\n", cores,
                    loopSeconds / all.seconds, loopSeconds, all.seconds);
    }
    std::printf("varnok-grade -j 1 / -j %d: %.1f (%.3f s / %.3f s; goal >= %.1f, 0.7 x %d cores)\n", cores,
                one.seconds / all.seconds, one.seconds, all.seconds, 0.7 * cores, cores);
    std::printf("resident memory, 600 programs / 60: %.2f (%.1f MB / %.1f MB; goal <= 1.5)\n",
                double(big.maxRssKb) / double(all.maxRssKb), big.maxRssKb / 1024.0, all.maxRssKb / 1024.0);
    return 0;
}
