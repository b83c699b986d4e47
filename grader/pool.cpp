#include "pool.h"

#include "shrink.h"

#include "platform/codepage.h"

#include <QElapsedTimer>
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace grade {

namespace {

// The cases of one piece of work.
constexpr int PieceSize = 8;
// The most text of completed programs that may wait for the ones before
// them; beyond it, only the program to be written next is worked on.
constexpr qsizetype HeldLimit = 8 * 1024 * 1024;

// A program while its pieces are graded.
struct Slot {
    std::once_flag loaded;
    ProgramResult result;
    std::vector<CaseResult> cases; // each piece writes its own
    std::atomic<int> remaining{0};
    std::atomic<qint64> nanoseconds{0};
};

// Puts the cases' verdicts together and renders the reports' texts; the
// cases themselves are not kept.
void finish(const GradingRun &run, const std::vector<const Report *> &reports, Slot &slot)
{
    ProgramResult &r = slot.result;
    r.nanoseconds = slot.nanoseconds;
    r.cases = QList<CaseResult>(std::make_move_iterator(slot.cases.begin()), std::make_move_iterator(slot.cases.end()));
    slot.cases = {};
    if (r.program.problem.isEmpty()) {
        for (qsizetype i = 0; i < r.cases.size(); ++i) {
            if (r.cases[i].verdict == Verdict::Pass) {
                ++r.passed;
                r.points += run.cases[i].points;
            }
        }
        r.counterexample = shortestFailure(run, r.cases);
    }
    if (r.program.lines) {
        r.findings = machine::checkProgram(*r.program.lines);
        r.shape = machineShape(*r.program.lines);
    }
    // The feedback draws a run's history, so the lines go after the reports.
    r.rendered.reserve(reports.size());
    for (const Report *report : reports)
        r.rendered.push_back(report->render(run, r));
    r.program.lines.reset();
    r.cases.clear();
    r.cases.squeeze();
}

} // namespace

void gradeAll(const GradingRun &run, int jobs, const std::vector<const Report *> &reports,
              const std::function<void(const ProgramResult &)> &deliver, const std::function<void(int done)> &progress)
{
    const int programs = int(run.programPaths.size());
    const int cases = int(run.cases.size());
    const int pieces = std::max(1, (cases + PieceSize - 1) / PieceSize);
    const qint64 tasks = qint64(programs) * pieces;
    jobs = int(std::max<qint64>(1, std::min<qint64>(jobs, tasks)));
    // How far the workers may run ahead of the program being written.
    const int window = 2 * jobs;

    std::mutex mutex;
    std::condition_variable ready; // a program was completed
    std::condition_variable moved; // a program was written
    std::map<int, std::unique_ptr<Slot>> working;
    std::map<int, ProgramResult> done;
    qint64 next = 0;
    int delivered = 0;
    int finished = 0;
    qsizetype held = 0; // bytes of text in `done`
    bool cancelled = false;

    const QByteArray alphabet = platform::toCodePage(run.randomCases.alphabet);
    auto work = [&] {
        for (;;) {
            int index;
            int piece;
            Slot *slot;
            {
                std::unique_lock lock(mutex);
                moved.wait(lock, [&] {
                    return cancelled || next >= tasks
                        || (next / pieces < delivered + window && (held < HeldLimit || next / pieces == delivered));
                });
                if (cancelled || next >= tasks)
                    return;
                index = int(next / pieces);
                piece = int(next % pieces);
                ++next;
                std::unique_ptr<Slot> &s = working[index];
                if (!s) {
                    s = std::make_unique<Slot>();
                    s->remaining = pieces;
                }
                slot = s.get();
            }
            std::call_once(slot->loaded, [&] {
                slot->result.index = index;
                slot->result.program = loadRow(run, index);
                if (slot->result.program.problem.isEmpty())
                    slot->cases.resize(size_t(cases));
            });
            const Program &program = slot->result.program;
            if (program.problem.isEmpty()) {
                QElapsedTimer clock;
                clock.start();
                const int to = std::min(cases, (piece + 1) * PieceSize);
                for (int i = piece * PieceSize; i < to; ++i)
                {
                    const Case &c = run.cases[i];
                    CaseResult &result = slot->cases[size_t(i)];
                    result = judge(c, runCase(*program.lines, c, run.proveLoops));
                    // A random case that fails is reported as small as it
                    // will go.
                    if (result.verdict == Verdict::Fail && c.line == 0 && !run.randomCases.allWords && run.referenceLines)
                        result.shrunk = shrinkFailure(c, result, *program.lines, *run.referenceLines, alphabet, run.proveLoops);
                    if (!run.keepOutcomes) {
                        // A tape may be 4096 cells: only whether the run
                        // looped is kept, for the command that repeats it.
                        const std::optional<machine::Loop> loop = result.outcome.loop;
                        result.outcome = Outcome();
                        result.outcome.loop = loop;
                    }
                }
                slot->nanoseconds += clock.nsecsElapsed();
            }
            if (--slot->remaining == 0) {
                finish(run, reports, *slot);
                std::lock_guard lock(mutex);
                for (const QByteArray &text : slot->result.rendered)
                    held += text.size();
                done.emplace(index, std::move(slot->result));
                working.erase(index);
                ++finished;
                ready.notify_all();
            }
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
        while (delivered < programs) {
            ProgramResult r;
            {
                std::unique_lock lock(mutex);
                while (!done.count(delivered)) {
                    if (!ready.wait_for(lock, std::chrono::milliseconds(200), [&] { return done.count(delivered) > 0; })) {
                        const int f = finished;
                        lock.unlock();
                        progress(f);
                        lock.lock();
                    }
                }
                auto it = done.find(delivered);
                r = std::move(it->second);
                done.erase(it);
                for (const QByteArray &text : r.rendered)
                    held -= text.size();
            }
            deliver(r);
            int d;
            {
                std::lock_guard lock(mutex);
                d = ++delivered;
            }
            moved.notify_all();
            progress(d);
        }
    } catch (...) {
        stop();
        throw;
    }
    stop();
}

} // namespace grade
