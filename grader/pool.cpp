#include "pool.h"

#include <QElapsedTimer>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace grade {

ProgramResult gradeProgram(const GradingRun &run, int index)
{
    ProgramResult r;
    r.index = index;
    r.program = loadProgram(run.programPaths[index]);
    if (!r.program.problem.isEmpty())
        return r;
    QElapsedTimer clock;
    clock.start();
    r.cases.reserve(run.cases.size());
    for (const Case &c : run.cases) {
        CaseResult result = judge(c, runCase(*r.program.lines, c));
        if (result.verdict == Verdict::Pass) {
            ++r.passed;
            r.points += c.points;
        }
        r.cases << std::move(result);
    }
    r.nanoseconds = clock.nsecsElapsed();
    // The lines are not needed any more; the path and problem stay.
    r.program.lines.reset();
    return r;
}

void gradeAll(const GradingRun &run, int jobs, const std::function<void(const ProgramResult &)> &deliver,
              const std::function<void(int done)> &waiting)
{
    const int count = int(run.programPaths.size());
    jobs = std::max(1, std::min(jobs, count));
    // How far the workers may run ahead of the result being handed on.
    const int window = 4 * jobs;

    std::mutex mutex;
    std::condition_variable ready;   // a result arrived
    std::condition_variable moved;   // a result was handed on
    std::map<int, ProgramResult> done;
    int next = 0;
    int delivered = 0;
    int finished = 0;
    bool cancelled = false;

    auto work = [&] {
        for (;;) {
            int index;
            {
                std::unique_lock lock(mutex);
                moved.wait(lock, [&] { return cancelled || next >= count || next < delivered + window; });
                if (cancelled || next >= count)
                    return;
                index = next++;
            }
            ProgramResult r = gradeProgram(run, index);
            {
                std::lock_guard lock(mutex);
                done.emplace(index, std::move(r));
                ++finished;
            }
            ready.notify_all();
        }
    };

    std::vector<std::thread> workers;
    workers.reserve(size_t(jobs));
    for (int i = 0; i < jobs; ++i)
        workers.emplace_back(work);

    auto stop = [&] {
        {
            std::lock_guard lock(mutex);
            cancelled = true;
        }
        moved.notify_all();
        for (std::thread &t : workers)
            t.join();
    };

    try {
        while (delivered < count) {
            ProgramResult r;
            {
                std::unique_lock lock(mutex);
                while (!done.count(delivered)) {
                    if (!ready.wait_for(lock, std::chrono::milliseconds(200), [&] { return done.count(delivered) > 0; })) {
                        const int f = finished;
                        lock.unlock();
                        waiting(f);
                        lock.lock();
                    }
                }
                auto it = done.find(delivered);
                r = std::move(it->second);
                done.erase(it);
            }
            deliver(r);
            int d;
            {
                std::lock_guard lock(mutex);
                d = ++delivered;
            }
            moved.notify_all();
            waiting(d);
        }
    } catch (...) {
        stop();
        throw;
    }
    stop();
}

} // namespace grade
