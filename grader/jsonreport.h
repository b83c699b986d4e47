#pragma once
// Every result as JSON, written program by program as results come:
//   {"cases": [...], "reference": ..., "random": ..., "notes": [...],
//    "programs": [{"file", "student": {"number", "name"} or null, "extra",
//                  "problem", "points", "total", "percent", "passed",
//                  "counterexample": {"case", "inscription", "position", "reason", "command"} or null,
//                  "check": [{"line", "severity", "text"}],
//                  "cases": [{"name", "verdict", "stop", "stops", "step_limit",
//                  "loop": {"start", "length"} or null, "steps",
//                  "position", "state", "tape", "tape_start", "reason",
//                  "shrunk": {"inscription", "reason"} or null}]}],
//    "similar": [[FILE, FILE, ...], ...],   the same machine
//    "near": [{"files": [FILE, FILE], "distance"}, ...],
//    "same_bytes": [[FILE, FILE, ...], ...],
//    "summary": {"programs", "all_passed"}}
// The keys and the verdicts ("pass", "fail") are the same in every locale;
// the reasons are in the user's language.

#include "output.h"
#include "results.h"

#include <memory>

namespace grader {

class JsonReport : public Report {
public:
    explicit JsonReport(std::shared_ptr<OutputFile> file) : m_file(std::move(file)) {}
    void begin(const GradingRun &run) override;
    bool wholePrograms() const override { return false; }
    void renderCase(const GradingRun &run, const ProgramResult &result, qsizetype i, const CaseResult &c, QByteArray &out) const override;
    void writeCases(const GradingRun &run, const ProgramResult &result, const QByteArray &owner, QByteArrayView text) override;
    QByteArray render(const GradingRun &run, const ProgramResult &result) const override;
    void write(const GradingRun &run, const ProgramResult &result, const QByteArray &text) override;
    void end(const GradingRun &run) override;

    // The copies found, written at the end.
    void setCopies(const QList<Fingerprint> &programs, const Copies &copies);

private:
    // Starts the program's object, once.
    void openProgram(const ProgramResult &result);
    // The report's head up to the table's cases, then `cases`, the first
    // of them; after it, only `cases`.
    void writeHead(const GradingRun &run, const QByteArray &cases);

    QByteArray m_copies;
    int m_open = -1; // the program whose object is begun
    bool m_headWritten = false;
    std::shared_ptr<OutputFile> m_file;
    int m_programs = 0;
    int m_allPassed = 0;
};

} // namespace grader
