#include "pool.h"

#include "output.h"
#include "shrink.h"
#include "spool.h"

#include "platform/codepage.h"

#include <QElapsedTimer>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <malloc.h>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace grader {

namespace {

// The cases of one piece of work.
constexpr int PieceSize = 8;
// A worker takes as many pieces of a program at once as come to about this
// many nanoseconds of work, by what the pieces so far cost a case: cheap
// cases are taken a program at a time, so that the writing thread gets one
// text a program to write, not one a piece, while cases that run long are
// still shared out a piece at a time.
constexpr qint64 TakeNanoseconds = 500'000;
// The most cases taken at once.
constexpr int TakeMostCases = 256;
// The pieces of a take go to their program as one text once their texts
// come to this size, so that a worker holds no more than about this much.
constexpr qsizetype TakeMostText = 64 * 1024;
// The text in order of a program that is not being written yet, kept in
// memory up to this size; beyond it the text goes to the program's spool.
constexpr qsizetype SpillFrom = 16 * 1024;
// The most text held in memory besides that: pieces done before an earlier
// piece of their program, and text of the program being written that has
// not been written yet. Beyond it, workers wait.
constexpr qsizetype HeldLimit = 256 * 1024;
// A spool that has held more than this gives its blocks back before it is
// used again.
constexpr qint64 SpareSpoolExtent = 1024 * 1024;
// The most spools kept for other programs.
constexpr size_t SpareSpools = 64;
// A program is read this many programs before its pieces are reached, by
// the worker that takes the first piece of the one in between, so that the
// workers, which take the pieces of one program after another, need not
// all wait for each program's file while one of them reads it.
constexpr int ReadAhead = 2;
// How often a worker that waits for room in the window looks again.
constexpr std::chrono::microseconds WindowLook{500};
// Milliseconds between giving free memory back to the system.
constexpr qint64 TrimEvery = 100;

// The texts of a program are frames: a report's number and the size, then
// the text. The number of a case text is the report's index; that of a
// program's own text (render()) is -1 - the index.
struct FrameHead {
    qint32 report;
    qint64 size;
};
constexpr qsizetype FrameHeadSize = qsizetype(sizeof(qint32) + sizeof(qint64));

void appendFrame(QByteArray &to, qint32 report, QByteArrayView text)
{
    char head[FrameHeadSize];
    const qint64 size = text.size();
    std::memcpy(head, &report, sizeof report);
    std::memcpy(head + sizeof report, &size, sizeof size);
    to.append(head, FrameHeadSize);
    to.append(text);
}

// Hands every whole frame at the start of `bytes`, within `owner`, to
// `take`; the bytes they took.
template <class Take> qsizetype takeFrames(const QByteArray &owner, QByteArrayView bytes, Take &&take)
{
    qsizetype at = 0;
    while (bytes.size() - at >= FrameHeadSize) {
        FrameHead h;
        std::memcpy(&h.report, bytes.data() + at, sizeof h.report);
        std::memcpy(&h.size, bytes.data() + at + sizeof h.report, sizeof h.size);
        if (bytes.size() - at - FrameHeadSize < h.size)
            break;
        take(owner, h.report, bytes.sliced(at + FrameHeadSize, h.size));
        at += FrameHeadSize + h.size;
    }
    return at;
}

// Pieces of a program taken at once, graded.
struct Piece {
    int pieces = 1;            // how many pieces it covers
    QByteArray text;           // frames of the reports' case texts
    std::vector<char> passed;  // of each of its cases
    std::optional<Counterexample> shortest;
};

// A program while its pieces are graded and written.
struct Slot {
    std::once_flag loaded;
    ProgramResult result;
    std::vector<CaseResult> cases; // for the reports that take whole programs
    // Summed over pieces that may run at the same time, so it can exceed the time that passed on
    // the clock.
    std::atomic<qint64> nanoseconds{0};

    std::mutex mutex;
    std::condition_variable ready;  // text came, or the program is complete
    std::map<int, Piece> early;     // pieces done before one before them
    int nextPiece = 0;              // the first piece not yet in `text`
    // Frames in order, not yet taken, a piece's at a time: one buffer
    // grown by every worker in turn would leave a block of its size in
    // each worker's memory arena.
    std::vector<QByteArray> text;
    qint64 textSize = 0;
    std::unique_ptr<Spool> spool;   // the frames before `text`, while the program waited
    bool spoolFailed = false;       // then they stay in memory
    bool writing = false;           // being written: nothing more goes to the spool
    bool complete = false;          // its own texts are in `text` too
    bool awaited = false;           // the writer waits for its text
    int readers = 0;                // workers about to read it ahead (under the pool's lock)
};

// One grading: the workers, the programs they are on, and the calling
// thread that writes them in order.
class Pool {
public:
    Pool(const GradingRun &run, int jobs, const std::vector<Report *> &reports)
        : m_run(run)
        , m_reports(reports)
        , m_programs(int(run.programPaths.size()))
        , m_cases(int(run.cases.size()))
        , m_pieces(std::max(1, (m_cases + PieceSize - 1) / PieceSize))
        , m_tasks(qint64(m_programs) * m_pieces)
        , m_jobs(int(std::max<qint64>(1, std::min<qint64>(jobs, m_tasks))))
        // How far the workers may run ahead of the program being written:
        // programs of short cases are taken whole, one a worker, and the
        // writing thread must find those after its own done while each
        // worker grades its next.
        , m_window(4 * m_jobs)
        // Beyond two programs a worker, the programs waiting hold less
        // than SpillFrom each in memory.
        , m_heldLimit(HeldLimit + qint64(2 * m_jobs) * SpillFrom)
        // The text in memory of the program being written that wakes the
        // writer, which otherwise takes it once the program is complete:
        // well within the limit, so that the workers do not wait for room
        // while the writer waits for text.
        , m_wakeFrom(m_heldLimit / 4)
        , m_alphabet(platform::toCodePage(run.randomCases.alphabet))
    {
        for (size_t i = 0; i < reports.size(); ++i) {
            if (reports[i]->wholePrograms())
                m_whole = true;
            else
                m_streaming.push_back(int(i));
        }
    }

    void grade(const std::function<void(ProgramResult &)> &deliver, const std::function<void(int done)> &progress,
               const std::function<void()> &beforeCases)
    {
        m_workers.reserve(size_t(m_jobs));
        for (int i = 0; i < m_jobs; ++i)
            m_workers.emplace_back([this] { work(); });
        try {
            QElapsedTimer sinceTrim;
            sinceTrim.start();
            // The next program's slot, when it was there as the last was
            // let go: one taking of the lock a program instead of two.
            Slot *next = nullptr;
            for (int index = 0; index < m_programs; ++index) {
                Slot &slot = next ? *next : awaitSlot(index, progress);
                writeProgram(slot, progress, beforeCases);
                deliver(slot.result);
                // The workers free what they made in one another's memory
                // arenas, which keep the pages of it, scattered among pages
                // in use, as their own: a few times a second, the free pages
                // go back to the system, so that a long grading does not
                // grow by them.
                if (sinceTrim.elapsed() >= TrimEvery) {
                    malloc_trim(0);
                    sinceTrim.start();
                }
                int d;
                bool wake;
                {
                    std::unique_lock lock(m_mutex);
                    m_ready.wait(lock, [&] { return slot.readers == 0; });
                    m_working.erase(index);
                    d = ++m_delivered;
                    const auto it = m_working.find(index + 1);
                    next = it != m_working.end() ? it->second.get() : nullptr;
                    // Workers that wait for room look again on their own
                    // every WindowLook (see take): they are woken only when
                    // half the window is left, so that waking them, a
                    // system call each, does not cost the writing thread a
                    // program at a time while it is the slower.
                    wake = m_waiting > 0 && m_next / m_pieces - m_delivered <= m_window / 2;
                }
                // One is woken; it wakes the next while there is work.
                if (wake)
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
        int count;
        Slot *slot;
        Slot *ahead;
        while (take(&index, &piece, &count, &slot, &ahead)) {
            std::call_once(slot->loaded, [&] { load(*slot, index); });
            if (ahead) {
                std::call_once(ahead->loaded, [&] { load(*ahead, index + ReadAhead); });
                {
                    std::lock_guard lock(m_mutex);
                    --ahead->readers;
                }
                m_ready.notify_all();
            }
            gradePieces(*slot, piece, count);
        }
    }

    // The program's file, read by the first of its pieces to start, and
    // what is known of it before its cases: the check's findings and its
    // machine's shape.
    void load(Slot &slot, int index)
    {
        ProgramResult &r = slot.result;
        r.index = index;
        r.program = loadRow(m_run, index);
        if (!r.program.problem.isEmpty())
            return;
        r.passes.resize(m_cases);
        if (m_whole)
            slot.cases.resize(size_t(m_cases));
        r.findings = machine::checkProgram(*r.program.lines);
        r.shape = machineShape(*r.program.lines);
    }

    // The next piece, once the program it belongs to is within the window
    // and the text held allows it; false when the work is over.
    bool take(int *index, int *piece, int *count, Slot **slot, Slot **ahead)
    {
        std::unique_lock lock(m_mutex);
        const auto open = [&] {
            return m_cancelled || m_next >= m_tasks
                || (m_next / m_pieces < m_delivered + m_window && m_held.load() < m_heldLimit);
        };
        if (!open()) {
            ++m_waiting;
            while (!m_moved.wait_for(lock, WindowLook, open)) {
            }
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
        *count = std::min(takeCount(), m_pieces - *piece);
        m_next += *count;
        auto slotOf = [&](int i) {
            std::unique_ptr<Slot> &s = m_working[i];
            if (!s) {
                s = std::make_unique<Slot>();
                m_ready.notify_all();
            }
            return s.get();
        };
        *slot = slotOf(*index);
        *ahead = nullptr;
        // Read ahead only where the workers share out a program's pieces:
        // a program taken whole is read by the worker that grades it, and
        // reading another's for it would have that one wait.
        if (*piece == 0 && *count < m_pieces && *index + ReadAhead < m_programs) {
            // Kept until it is read, even should its pieces be written first.
            *ahead = slotOf(*index + ReadAhead);
            ++(*ahead)->readers;
        }
        return true;
    }

    // How many pieces a worker takes at once: about TakeNanoseconds of
    // work by the cost of a case so far, and no more than a share of what
    // is left, so that the workers end together. One while nothing is known.
    int takeCount() const
    {
        const qint64 cases = m_costCases.load(std::memory_order_relaxed);
        // Programs of many cases are shared out a piece at a time: taken
        // many pieces at once, their texts, done out of order, would keep
        // the workers' memory arenas larger.
        if (cases == 0 || m_cases > TakeMostCases)
            return 1;
        const qint64 perCase = std::max<qint64>(1, m_costNanoseconds.load(std::memory_order_relaxed) / cases);
        const qint64 byTime = TakeNanoseconds / perCase / PieceSize;
        const qint64 share = (m_tasks - m_next) / (2 * qint64(m_jobs));
        return int(std::clamp<qint64>(std::min(byTime, share), 1, TakeMostCases / PieceSize));
    }

    // The pieces from `piece` on, `pieces` of them, graded, each report's
    // text of them made, and put in their program. The cases are run a
    // piece at a time, and their results dropped once their texts are made
    // (a tape may be 4096 cells); the texts go to the program whenever they
    // come to TakeMostText, so that a worker holds little whatever the
    // cases.
    void gradePieces(Slot &slot, int piece, int pieces)
    {
        QElapsedTimer cost;
        cost.start();
        const ProgramResult &r = slot.result;
        const Program &program = r.program;
        const int end = std::min(m_cases, (piece + pieces) * PieceSize);
        // Each streaming report's text of the pieces not yet put in,
        // kept from take to take for its room.
        thread_local std::vector<QByteArray> texts;
        texts.resize(m_streaming.size());
        qsizetype held = 0;
        int first = piece * PieceSize;
        Piece p;
        const auto put = [&](int to) {
            p.pieces = (to - first + PieceSize - 1) / PieceSize;
            p.passed.resize(size_t(to - first));
            // A frame a report.
            p.text.reserve(held + qsizetype(texts.size()) * FrameHeadSize);
            for (size_t i = 0; i < m_streaming.size(); ++i) {
                if (!texts[i].isEmpty())
                    appendFrame(p.text, m_streaming[i], texts[i]);
                texts[i].resize(0);
            }
            deposit(slot, first / PieceSize, std::move(p));
            p = Piece();
            held = 0;
            first = to;
        };
        for (QByteArray &t : texts)
            t.resize(0);
        CaseResult results[PieceSize];
        for (int from = first; from < end; from += PieceSize) {
            if (from == first)
                p.passed.assign(size_t(end - first), 0);
            const int count = std::min(end, from + PieceSize) - from;
            if (!program.problem.isEmpty()) {
                // Every case fails without a run, with the program's problem.
                for (int k = 0; k < count; ++k) {
                    results[k] = CaseResult();
                    results[k].reason = program.problem;
                }
            } else {
                // The runs timed together, their texts made after them.
                QElapsedTimer clock;
                clock.start();
                for (int k = 0; k < count; ++k) {
                    const Case &c = m_run.cases[from + k];
                    CaseResult &result = results[k];
                    result = judge(c, runCase(program, c, m_run.proveLoops));
                    // A random case that fails is reported as small as it will go.
                    if (result.verdict == Verdict::Fail && c.line == 0 && !m_run.randomCases.allWords && m_run.referenceLines)
                        result.shrunk = shrinkFailure(c, result, *program.lines, *m_run.referenceLines, m_alphabet, m_run.proveLoops);
                }
                slot.nanoseconds += clock.nsecsElapsed();
                for (int k = 0; k < count; ++k) {
                    p.passed[size_t(from - first + k)] = results[k].verdict == Verdict::Pass;
                    keepShorter(p.shortest, failingWord(m_run, from + k, results[k]), m_alphabet);
                }
            }
            for (size_t i = 0; i < m_streaming.size(); ++i) {
                const qsizetype before = texts[i].size();
                for (int k = 0; k < count; ++k)
                    m_reports[size_t(m_streaming[i])]->renderCase(m_run, r, from + k, results[k], texts[i]);
                held += texts[i].size() - before;
            }
            if (m_whole && program.problem.isEmpty()) {
                for (int k = 0; k < count; ++k) {
                    CaseResult &result = results[k];
                    if (!m_run.keepOutcomes) {
                        // Only whether the run looped is kept, for the
                        // command that repeats it.
                        const std::optional<machine::Loop> loop = result.outcome.loop;
                        result.outcome = Outcome();
                        result.outcome.loop = loop;
                    }
                    slot.cases[size_t(from + k)] = std::move(result);
                }
            }
            if (held >= TakeMostText && from + PieceSize < end)
                put(from + PieceSize);
        }
        m_costNanoseconds.fetch_add(cost.nsecsElapsed(), std::memory_order_relaxed);
        m_costCases.fetch_add(end - piece * PieceSize, std::memory_order_relaxed);
        put(end);
    }

    // Puts a graded piece in its program's order: it and the pieces done
    // after it that waited for it go into the program's text, with their
    // verdicts, points and shortest failing word; the last one completes
    // the program.
    void deposit(Slot &slot, int piece, Piece &&p)
    {
        m_held += p.text.size();
        bool completes = false;
        qsizetype spilled = 0;
        {
            std::lock_guard lock(slot.mutex);
            ProgramResult &r = slot.result;
            slot.early.emplace(piece, std::move(p));
            while (!slot.early.empty() && slot.early.begin()->first == slot.nextPiece) {
                Piece &q = slot.early.begin()->second;
                const int from = slot.nextPiece * PieceSize;
                for (size_t k = 0; k < q.passed.size(); ++k) {
                    if (q.passed[k]) {
                        r.passes.setBit(from + qsizetype(k));
                        ++r.passed;
                        // In the order of the cases, as the points add up.
                        r.points += m_run.cases[from + qsizetype(k)].points;
                    }
                }
                keepShorter(r.counterexample, std::move(q.shortest), m_alphabet);
                if (!q.text.isEmpty()) {
                    slot.textSize += q.text.size();
                    slot.text.push_back(std::move(q.text));
                }
                slot.nextPiece += q.pieces;
                slot.early.erase(slot.early.begin());
                completes = slot.nextPiece == m_pieces;
            }
            if (!completes)
                spilled = spill(slot);
            // The writer is woken for text enough to be worth a write.
            // Told under the lock: once it is released, the program may be
            // written and gone.
            if (slot.awaited && slot.textSize >= m_wakeFrom)
                slot.ready.notify_all();
        }
        if (completes)
            complete(slot);
        else if (spilled > 0)
            released(spilled);
    }

    // The program's text to its spool while another is being written;
    // the bytes that left memory.
    qsizetype spill(Slot &slot)
    {
        // Only when memory is short: a file written and read again costs
        // the writer, who has enough to do.
        if (slot.writing || slot.spoolFailed || slot.textSize < SpillFrom || m_held.load() < m_heldLimit / 2)
            return 0;
        if (!slot.spool)
            slot.spool = takeSpool();
        if (!slot.spool->append(slot.text)) {
            // A full temporary folder costs memory, not the grading.
            slot.spoolFailed = true;
            return 0;
        }
        const qsizetype n = slot.textSize;
        slot.text.clear();
        slot.textSize -= n;
        // Told only to workers that may wait for room.
        return m_held.fetch_sub(n) >= m_heldLimit ? n : 0;
    }

    // A spool for a program whose text must wait: one another program has
    // used, where there is one, so that the grading does not make and drop
    // a file, a cost to the file system each, for every program.
    std::unique_ptr<Spool> takeSpool()
    {
        std::lock_guard lock(m_sparesMutex);
        if (m_spareSpools.empty())
            return std::make_unique<Spool>();
        std::unique_ptr<Spool> s = std::move(m_spareSpools.back());
        m_spareSpools.pop_back();
        return s;
    }

    // A spool whose bytes were written, kept for another program; a large
    // one gives its blocks back first.
    void giveBack(std::unique_ptr<Spool> spool)
    {
        if (!spool)
            return;
        if (spool->extent() > SpareSpoolExtent)
            spool->clear();
        else
            spool->rewind();
        // A few are kept: each is a file descriptor, and a window of
        // programs may hold as many more.
        std::lock_guard lock(m_sparesMutex);
        if (m_spareSpools.size() < SpareSpools)
            m_spareSpools.push_back(std::move(spool));
    }

    // Text left memory: the workers that wait for room may go on.
    void released(qsizetype)
    {
        {
            std::lock_guard lock(m_mutex);
        }
        m_moved.notify_all();
    }

    // Every case of the program is in: its totals are known, and each
    // report's text of the whole program follows its case texts.
    void complete(Slot &slot)
    {
        ProgramResult &r = slot.result;
        r.nanoseconds = slot.nanoseconds;
        if (m_whole && r.program.problem.isEmpty())
            r.cases = QList<CaseResult>(std::make_move_iterator(slot.cases.begin()), std::make_move_iterator(slot.cases.end()));
        slot.cases = {};
        // The feedback draws a run's history, so the lines go after the
        // reports.
        QByteArray frames;
        for (size_t i = 0; i < m_reports.size(); ++i)
            appendFrame(frames, -1 - qint32(i), m_reports[i]->render(m_run, r));
        r.program.lines.reset();
        r.program.tables.reset();
        r.cases.clear();
        r.cases.squeeze();
        m_held += frames.size();
        qsizetype spilled = 0;
        {
            std::lock_guard lock(slot.mutex);
            slot.textSize += frames.size();
            slot.text.push_back(std::move(frames));
            slot.complete = true;
            spilled = spill(slot);
            if (slot.awaited)
                slot.ready.notify_all();
        }
        ++m_finished;
        if (spilled > 0)
            released(spilled);
    }

    // The program to be written next, once its first piece has started;
    // the progress is told about five times a second while it has not.
    Slot &awaitSlot(int index, const std::function<void(int done)> &progress)
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            const auto it = m_working.find(index);
            if (it != m_working.end())
                return *it->second;
            if (!m_ready.wait_for(lock, std::chrono::milliseconds(200), [&] { return m_working.count(index) > 0; })) {
                const int f = m_finished;
                lock.unlock();
                progress(f);
                lock.lock();
            }
        }
    }

    // Writes the program's texts as they come: first what went to its
    // spool while it waited, then its text in memory until it is complete.
    // The program's own texts go into the result's `rendered`.
    void writeProgram(Slot &slot, const std::function<void(int done)> &progress, const std::function<void()> &beforeCases)
    {
        slot.result.rendered.assign(m_reports.size(), QByteArray());
        const auto take = [&](const QByteArray &owner, qint32 report, QByteArrayView text) {
            if (report < 0) {
                slot.result.rendered[size_t(-1 - report)] = text.toByteArray();
                return;
            }
            if (beforeCases)
                beforeCases();
            m_reports[size_t(report)]->writeCases(m_run, slot.result, owner, text);
        };
        {
            std::lock_guard lock(slot.mutex);
            slot.writing = true;
        }
        // Nothing is added to the spool from here on.
        // What is read from the spool is copied by the reports that keep
        // texts: the buffer that gathers its frames changes at every read.
        QByteArray carry;
        if (slot.spool) {
            // Read straight after the part of a frame the last read left.
            constexpr qint64 Step = 256 * 1024;
            const qint64 size = slot.spool->size();
            qsizetype kept = 0;
            for (qint64 at = 0; at < size;) {
                carry.resize(kept + std::min(Step, size - at));
                const qint64 n = slot.spool->read(at, carry.data() + kept, carry.size() - kept);
                if (n <= 0)
                    throw WriteError(Spool::folder());
                at += n;
                const qsizetype have = kept + qsizetype(n);
                const qsizetype used = takeFrames(QByteArray(), QByteArrayView(carry.constData(), have), take);
                kept = have - used;
                std::memmove(carry.data(), carry.constData() + used, size_t(kept));
            }
            carry.resize(kept);
            giveBack(std::move(slot.spool));
        }
        for (;;) {
            std::vector<QByteArray> texts;
            qint64 size;
            bool complete;
            {
                std::unique_lock lock(slot.mutex);
                while (slot.text.empty() && !slot.complete) {
                    slot.awaited = true;
                    const bool woken = slot.ready.wait_for(lock, std::chrono::milliseconds(200),
                                                           [&] { return slot.textSize >= m_wakeFrom || slot.complete; });
                    slot.awaited = false;
                    if (!woken) {
                        lock.unlock();
                        progress(m_finished.load());
                        lock.lock();
                    }
                }
                texts.swap(slot.text);
                size = slot.textSize;
                slot.textSize = 0;
                complete = slot.complete;
            }
            if (size > 0 && m_held.fetch_sub(size) >= m_heldLimit)
                released(size);
            for (QByteArray &text : texts) {
                // Text in memory is whole frames.
                if (carry.isEmpty()) {
                    carry = text.sliced(takeFrames(text, text, take));
                } else {
                    carry.append(text);
                    carry.remove(0, takeFrames(QByteArray(), carry, take));
                }
                text = QByteArray();
            }
            if (complete)
                break;
        }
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
    const std::vector<Report *> &m_reports;
    std::vector<int> m_streaming; // the reports that take cases as they come
    bool m_whole = false;         // whether one takes whole programs
    const int m_programs;
    const int m_cases;
    const int m_pieces;
    const qint64 m_tasks;
    const int m_jobs;
    const int m_window;
    const qint64 m_heldLimit;
    const qint64 m_wakeFrom;
    const QByteArray m_alphabet;
    std::vector<std::thread> m_workers;

    std::mutex m_mutex;
    std::condition_variable m_ready; // a program's first piece was taken
    std::condition_variable m_moved; // a program was written, or text left memory
    std::map<int, std::unique_ptr<Slot>> m_working;
    std::mutex m_sparesMutex;
    std::vector<std::unique_ptr<Spool>> m_spareSpools;
    std::atomic<qint64> m_held{0}; // bytes of text in memory
    // What the cases graded so far cost, rendering included.
    std::atomic<qint64> m_costNanoseconds{0};
    std::atomic<qint64> m_costCases{0};
    qint64 m_next = 0;
    int m_delivered = 0;
    std::atomic<int> m_finished{0}; // programs complete, for the progress
    int m_waiting = 0; // workers waiting in take
    bool m_cancelled = false;
};

} // namespace

void gradeAll(const GradingRun &run, int jobs, const std::vector<Report *> &reports,
              const std::function<void(ProgramResult &)> &deliver, const std::function<void(int done)> &progress,
              const std::function<void()> &beforeCases)
{
    Pool(run, jobs, reports).grade(deliver, progress, beforeCases);
}

} // namespace grader
