#pragma once
// Whole processes as the benchmarks measure them: started, waited for, and
// timed, with the peak resident size the system reports for the child.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace bench {

struct Run {
    double seconds = 0;
    long maxRssKb = 0;
    int status = -1; // the exit status; -1 for a process that did not exit
};

// Starts `program` with `args`, its standard output into `out` (or
// /dev/null), and waits; the child's peak resident size comes from wait4.
inline Run spawn(const QString &program, const QStringList &args, const QString &out = QStringLiteral("/dev/null"))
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

// Three runs of `program`, its output thrown away: the fastest time and the
// largest peak resident size of the three. An exit status other than 0 or 1
// ends the benchmark.
inline Run best(const QString &program, const QStringList &args)
{
    Run b;
    b.seconds = 1e100;
    for (int i = 0; i < 3; ++i) {
        const Run r = spawn(program, args);
        if (r.status < 0 || r.status > 1) {
            std::fprintf(stderr, "%s failed with %d\n", qPrintable(program), r.status);
            std::exit(1);
        }
        const long rss = std::max(b.maxRssKb, r.maxRssKb);
        if (r.seconds < b.seconds)
            b = r;
        b.maxRssKb = rss;
    }
    return b;
}

} // namespace bench
