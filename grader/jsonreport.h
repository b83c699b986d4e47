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
    QByteArray render(const GradingRun &run, const ProgramResult &result) const override;
    void write(const GradingRun &run, const ProgramResult &result, const QByteArray &text) override;
    void end(const GradingRun &run) override;

    // The copies found, written at the end.
    void setCopies(const QList<Fingerprint> &programs, const Copies &copies);

private:
    QByteArray m_copies;
    std::shared_ptr<OutputFile> m_file;
    int m_programs = 0;
    int m_allPassed = 0;
};

} // namespace grader
