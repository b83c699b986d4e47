#pragma once
// What grading hands the reports: the cases, then each program's results,
// one program at a time in the order of the command line.

#include "casetable.h"
#include "counterexample.h"
#include "grading.h"
#include "options.h"
#include "roster.h"
#include "similar.h"

#include "machine/programcheck.h"

#include <QBitArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <vector>

namespace grader {

struct GradingRun {
    QString caseFile;
    QStringList programPaths;  // every row's program, in order (empty: nothing submitted)
    QList<Submission> rows;    // the same rows, with their students
    bool roster = false;       // whether the rows come from a class list
    QDateTime started;         // when grading began
    CaseList cases;
    double total = 0;          // the points of all cases
    QString reference;         // the reference program, or empty
    // The reference's lines, for making failed random cases smaller.
    std::shared_ptr<const machine::LineSource> referenceLines;
    bool random = false;       // whether cases were generated (--random or --all-words)
    RandomCases randomCases;   // with the alphabet, position and seed used
    QStringList notes;         // cases left out, and why
    // Whether runs are watched for a loop; always, but for a benchmark's
    // comparison with runs that take their whole step limit.
    bool proveLoops = true;
    // Whether a report needs each run's outcome (its stop, steps and tape)
    // beyond the verdict and the reason.
    bool keepOutcomes = false;
};

struct ProgramResult {
    int index = 0;
    Program program;
    // One a case, for the reports that take a program's cases all at once
    // (Report::wholePrograms()); otherwise, and when the program could not
    // be read, empty.
    QList<CaseResult> cases;
    QBitArray passes;          // whether each case passed; empty when the program could not be read
    double points = 0;
    int passed = 0;
    // The shortest generated case it fails, for the reports and feedback.
    std::optional<Counterexample> counterexample;
    qint64 nanoseconds = 0;    // the time of its runs
    QList<machine::Finding> findings; // what the program check finds in it
    MachineShape shape;        // its machine, renumbered, to find copies
    // Each report's text for it, in the order of the reports, made on the
    // worker that completed it.
    std::vector<QByteArray> rendered;

    bool allPassed(const GradingRun &run) const { return passed == run.cases.size(); }
    bool passedCase(qsizetype i) const { return i < passes.size() && passes.testBit(i); }
};

// A report that writes each program's result as it comes: begin() before
// the first, then for each program render() on a worker thread (so it only
// reads) and write() with that text on the thread that began, in the order
// of the programs; end() after the last.
//
// A report that says no to wholePrograms() gets a program's cases as they
// are graded instead of all at once: renderCase() for each on a worker
// thread, and writeCases() with their texts on the thread that began, in
// the order of the cases and before write() of their program. Its
// render() sees the program's totals and verdicts, not its cases, so that
// memory does not grow with the cases. There, the result given to
// writeCases() has the program, its findings and its shape, not its totals
// yet.
class Report {
public:
    virtual ~Report() = default;
    virtual void begin(const GradingRun &run) = 0;
    virtual bool wholePrograms() const { return true; }
    // Appends the text of case `i`; `result` is a case that ran, or for a
    // program with a problem one that did not (ran is false).
    virtual void renderCase(const GradingRun &, const ProgramResult &, qsizetype /*i*/, const CaseResult &, QByteArray &) const {}
    // `text` lies within `owner`, which a report may keep (a copy shares
    // its bytes) instead of copying the text; a null owner is a buffer that
    // changes after the call.
    virtual void writeCases(const GradingRun &, const ProgramResult &, const QByteArray & /*owner*/, QByteArrayView /*text*/) {}
    virtual QByteArray render(const GradingRun &run, const ProgramResult &result) const = 0;
    virtual void write(const GradingRun &run, const ProgramResult &result, const QByteArray &text) = 0;
    virtual void end(const GradingRun &run) = 0;
};

// The row's name in the reports: the student's number and name, or the
// program file.
QString rowLabel(const GradingRun &run, const ProgramResult &result);
// The row's student, or null.
const Student *studentOf(const GradingRun &run, const ProgramResult &result);
// The row's program, read; a row without a submission, or whose file is
// graded on another row, gets its problem instead.
Program loadRow(const GradingRun &run, int index);

// Points as shown: a whole number without decimals, otherwise up to two.
QString pointsText(double points, QChar decimal);
// The share of the points in percent, rounded to the nearest tenth.
double roundedPercent(double points, double total);
// The same with one decimal.
QString percentText(double points, double total, QChar decimal);

} // namespace grader
