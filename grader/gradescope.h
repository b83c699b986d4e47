#pragma once
// Gradescope's autograder results (--gradescope FILE) for one submission,
// as Gradescope documents the autograder's results.json:
//   {"score", "output", "visibility", "stdout_visibility",
//    "tests": [{"name", "number", "score", "max_score", "status", "output",
//               "visibility"}]}
// A test a case: its points when passed, "passed" or "failed", the reason
// and the command that repeats it; a hidden case is "after_published" and
// says only what kind of failure it was.

#include "output.h"
#include "results.h"

#include <memory>

namespace grader {

class GradescopeReport : public Report {
public:
    explicit GradescopeReport(std::shared_ptr<OutputFile> file) : m_file(std::move(file)) {}
    void begin(const GradingRun &) override {}
    QByteArray render(const GradingRun &run, const ProgramResult &result) const override;
    void write(const GradingRun &run, const ProgramResult &result, const QByteArray &text) override;
    void end(const GradingRun &) override {}

private:
    std::shared_ptr<OutputFile> m_file;
};

// Moodle VPL's evaluation output (--vpl) for one submission, on standard
// output, as VPL's documentation of vpl_evaluate describes it: comment
// blocks between "<|--" and "--|>" (a line beginning with "-" a title, one
// beginning with ">" preformatted), then "Grade :=>> N". N is the points
// scaled to VPL_GRADEMAX when VPL sets it, otherwise the points.
class VplReport : public Report {
public:
    void begin(const GradingRun &) override {}
    QByteArray render(const GradingRun &run, const ProgramResult &result) const override;
    void write(const GradingRun &run, const ProgramResult &result, const QByteArray &text) override;
    void end(const GradingRun &) override {}
};

} // namespace grader
