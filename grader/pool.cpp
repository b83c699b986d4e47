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

namespace grader {

namespace {

// The cases of one piece of work.
constexpr int PieceSize = 8;
// The most text of completed programs that may wait for the ones before
// them; beyond it, only the program to be written next is worked on.
constexpr qsizetype HeldLimit = 8 * 1024 * 1024;
// A program is read this many programs before its pieces are reached, by
// the worker that takes the first piece of the one in between, so that the
// workers, which take the pieces of one program after another, need not
// all wait for each program's file while one of them reads it.
constexpr int ReadAhead = 2;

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
    r.program.tables.reset();
    r.cases.clear();
    r.cases.squeeze();
}

// One grading: the workers, the programs they are on and those done, and
// the calling thread that writes them in order.
class Pool {
public:
    Pool(const GradingRun &run, int jobs, const std::vector<const Report *> &reports)
        : m_run(run)
        , m_reports(reports)
        , m_programs(int(run.programPaths.size()))
        , m_cases(int(run.cases.size()))
        , m_pieces(std::max(1, (m_cases + PieceSize - 1) / PieceSize))
        , m_tasks(qint64(m_programs) * m_pieces)
        , m_jobs(int(std::max<qint64>(1, std::min<qint64>(jobs, m_tasks))))
        // How far the workers may run ahead of the program being written.
        , m_window(2 * m_jobs)
        , m_alphabet(platform::toCodePage(run.randomCases.alphabet))
    {
    }

    void grade(const std::function<void(const ProgramResult &)> &deliver, const std::function<void(int done)> &progress)
    {
        m_workers.reserve(size_t(m_jobs));
        for (int i = 0; i < m_jobs; ++i)
            m_workers.emplace_back([this] { work(); });
        try {
            while (m_delivered < m_programs) {
                deliver(awaitNext(progress));
                int d;
                {
                    std::lock_guard lock(m_mutex);
                    d = ++m_delivered;
                }
                // One waiting worker is woken; it wakes the next while
                // there is work (see take), so that the writing thread
                // does not wake them all itself.
                m_moved.notify_one();
                progress(d);
            }
        } catch (...) {
            stop();
            throw;
        }
        stop();
    }

private:
    // A worker: pieces until there are none left or the grading is
    // cancelled.
    void work()
    {
        int index;
        int piece;
        Slot *slot;
        Slot *ahead;
        auto load = [&](Slot &s, int i) {
            std::call_once(s.loaded, [&] {
                s.result.index = i;
                s.result.program = loadRow(m_run, i);
                if (s.result.program.problem.isEmpty())
                    s.cases.resize(size_t(m_cases));
            });
        };
        while (take(&index, &piece, &slot, &ahead)) {
            load(*slot, index);
            if (ahead) {
                load(*ahead, index + ReadAhead);
                // The reader held the program as one more piece, so that it
                // was not completed, and gone, before being read.
                if (--ahead->remaining == 0)
                    complete(*ahead, index + ReadAhead);
            }
            if (slot->result.program.problem.isEmpty())
                gradePiece(*slot, piece);
            if (--slot->remaining == 0)
                complete(*slot, index);
        }
    }

    // The next piece, once the program it belongs to is within the window
    // and the text held allows it; false when the work is over.
    bool take(int *index, int *piece, Slot **slot, Slot **ahead)
    {
        std::unique_lock lock(m_mutex);
        const auto open = [&] {
            return m_cancelled || m_next >= m_tasks
                || (m_next / m_pieces < m_delivered + m_window
                    && (m_held < HeldLimit || m_next / m_pieces == m_delivered));
        };
        if (!open()) {
            ++m_waiting;
            m_moved.wait(lock, open);
            --m_waiting;
        }
        if (m_cancelled || m_next >= m_tasks)
            return false;
        // Woken one at a time: the next waiting worker, while there is a
        // piece for it too.
        if (m_waiting > 0 && m_next + 1 < m_tasks && (m_next + 1) / m_pieces < m_delivered + m_window)
            m_moved.notify_one();
        *index = int(m_next / m_pieces);
        *piece = int(m_next % m_pieces);
        ++m_next;
        auto slotOf = [&](int i) {
            std::unique_ptr<Slot> &s = m_working[i];
            if (!s) {
                s = std::make_unique<Slot>();
                s->remaining = m_pieces;
            }
            return s.get();
        };
        *slot = slotOf(*index);
        *ahead = nullptr;
        if (*piece == 0 && *index + ReadAhead < m_programs) {
            *ahead = slotOf(*index + ReadAhead);
            ++(*ahead)->remaining;
        }
        return true;
    }

    void gradePiece(Slot &slot, int piece)
    {
        const Program &program = slot.result.program;
        QElapsedTimer clock;
        clock.start();
        const int to = std::min(m_cases, (piece + 1) * PieceSize);
        for (int i = piece * PieceSize; i < to; ++i) {
            const Case &c = m_run.cases[i];
            CaseResult &result = slot.cases[size_t(i)];
            result = judge(c, runCase(program, c, m_run.proveLoops));
            // A random case that fails is reported as small as it will go.
            if (result.verdict == Verdict::Fail && c.line == 0 && !m_run.randomCases.allWords && m_run.referenceLines)
                result.shrunk = shrinkFailure(c, result, *program.lines, *m_run.referenceLines, m_alphabet, m_run.proveLoops);
            if (!m_run.keepOutcomes) {
                // A tape may be 4096 cells: only whether the run looped is
                // kept, for the command that repeats it.
                const std::optional<machine::Loop> loop = result.outcome.loop;
                result.outcome = Outcome();
                result.outcome.loop = loop;
            }
        }
        slot.nanoseconds += clock.nsecsElapsed();
    }

    // The last piece of a program is done: its texts wait to be written.
    void complete(Slot &slot, int index)
    {
        finish(m_run, m_reports, slot);
        std::lock_guard lock(m_mutex);
        for (const QByteArray &text : slot.result.rendered)
            m_held += text.size();
        m_done.emplace(index, std::move(slot.result));
        m_working.erase(index);
        ++m_finished;
        m_ready.notify_all();
    }

    // The program to be written next, once it is done; the progress is told
    // about five times a second while it is not.
    ProgramResult awaitNext(const std::function<void(int done)> &progress)
    {
        std::unique_lock lock(m_mutex);
        while (!m_done.count(m_delivered)) {
            if (!m_ready.wait_for(lock, std::chrono::milliseconds(200), [&] { return m_done.count(m_delivered) > 0; })) {
                const int f = m_finished;
                lock.unlock();
                progress(f);
                lock.lock();
            }
        }
        auto it = m_done.find(m_delivered);
        ProgramResult r = std::move(it->second);
        m_done.erase(it);
        for (const QByteArray &text : r.rendered)
            m_held -= text.size();
        return r;
    }

    void stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_cancelled = true;
        }
        m_moved.notify_all();
        for (std::thread &t : m_workers)
            t.join();
    }

    const GradingRun &m_run;
    const std::vector<const Report *> &m_reports;
    const int m_programs;
    const int m_cases;
    const int m_pieces;
    const qint64 m_tasks;
    const int m_jobs;
    const int m_window;
    const QByteArray m_alphabet;
    std::vector<std::thread> m_workers;

    std::mutex m_mutex;
    std::condition_variable m_ready; // a program was completed
    std::condition_variable m_moved; // a program was written
    std::map<int, std::unique_ptr<Slot>> m_working;
    std::map<int, ProgramResult> m_done;
    qint64 m_next = 0;
    int m_delivered = 0;
    int m_finished = 0;
    qsizetype m_held = 0; // bytes of text in m_done
    int m_waiting = 0;    // workers waiting in take
    bool m_cancelled = false;
};

} // namespace

void gradeAll(const GradingRun &run, int jobs, const std::vector<const Report *> &reports,
              const std::function<void(const ProgramResult &)> &deliver, const std::function<void(int done)> &progress)
{
    Pool(run, jobs, reports).grade(deliver, progress);
}

} // namespace grader
