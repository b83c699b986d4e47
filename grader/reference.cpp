#include "reference.h"

#include "text.h"

#include <QLocale>
#include <atomic>
#include <thread>
#include <vector>

namespace grader {

namespace {

// Runs the reference on every case that takes its expectation from it, on
// up to `jobs` threads; a case whose reference run reaches the step limit
// is marked in `kept` as left out, with the steps in `steps`.
void runReference(GradingRun &run, QList<Case> &cases, const machine::LineSource &reference, int jobs, std::vector<char> &kept,
                  std::vector<quint64> &steps)
{
    // Cases are taken a block at a time, so that the threads do not queue
    // for every short run.
    constexpr qsizetype Block = 64;
    std::atomic<qsizetype> next{0};
    auto work = [&] {
        for (;;) {
            const qsizetype from = next.fetch_add(Block);
            if (from >= cases.size())
                return;
            const qsizetype to = std::min(cases.size(), from + Block);
            for (qsizetype i = from; i < to; ++i) {
                Case &c = cases[i];
                if (!c.fromReference)
                    continue;
                const Outcome o = runCase(reference, c, run.proveLoops);
                if (!expectAsReference(c, o)) {
                    kept[size_t(i)] = 0;
                    steps[size_t(i)] = o.steps;
                }
            }
        }
    };
    // Detached from the list's shared data first: the threads write cases
    // in place.
    cases.detach();
    const qsizetype threads = std::max<qsizetype>(1, std::min<qsizetype>(jobs, (cases.size() + Block - 1) / Block));
    std::vector<std::thread> workers;
    for (qsizetype t = 1; t < threads; ++t)
        workers.emplace_back(work);
    work();
    for (std::thread &t : workers)
        t.join();
}

// The note on the generated cases left out: one named, or how many with the
// first ten names.
QString generatedLeftOut(const QStringList &names, quint64 steps)
{
    if (names.size() == 1)
        return Text::tr("case %1 left out: the reference reaches the step limit of %2 steps").arg(names.first()).arg(steps);
    constexpr qsizetype Named = 10;
    QString shown = names.mid(0, Named).join(QStringLiteral(", "));
    if (names.size() > Named)
        shown += QStringLiteral(", \u2026");
    return Text::tr("%1 generated cases left out (%2): the reference reaches the step limit of %3 steps")
        .arg(QLocale(QLocale::English).toString(qlonglong(names.size())), shown)
        .arg(steps);
}

} // namespace

void applyReference(GradingRun &run, const machine::LineSource &reference, int jobs)
{
    // The cases as a list of their own while the reference gives them
    // their expectations; its texts are views of the table's until changed.
    QList<Case> cases = run.cases.toList();
    std::vector<char> kept(size_t(cases.size()), 1);
    std::vector<quint64> steps(size_t(cases.size()), 0);
    runReference(run, cases, reference, jobs, kept, steps);

    QList<Case> left;
    QStringList generatedOut;
    quint64 generatedSteps = 0;
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        if (kept[size_t(i)]) {
            left << c;
        } else if (c.line > 0) {
            run.notes << Text::tr("case %1 (line %2) left out: the reference reaches the step limit of %3 steps")
                             .arg(c.name)
                             .arg(c.line)
                             .arg(steps[size_t(i)]);
        } else {
            generatedOut << c.name;
            generatedSteps = steps[size_t(i)];
        }
    }
    if (!generatedOut.isEmpty())
        run.notes << generatedLeftOut(generatedOut, generatedSteps);
    // Made whole before it replaces the table the views are of.
    CaseList expected = left;
    run.cases = std::move(expected);
}

} // namespace grader
