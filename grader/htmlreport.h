#pragma once
// The teacher's page (--html): one self-contained HTML file, in Turkish,
// that needs no network and no script to be read: the class table with a
// link from each row to the student's section, each case's pass rate (the
// cases most students fail first), the copies found, and for each student
// the points, the check's findings and every failed case with what was
// expected, what happened and the command that repeats it. Rows and
// sections are kept as they come and the page is written at the end.

#include "output.h"
#include "results.h"

#include <memory>
#include <vector>

namespace grader {

class HtmlReport : public Report {
public:
    explicit HtmlReport(std::shared_ptr<OutputFile> file) : m_file(std::move(file)) {}
    void begin(const GradingRun &run) override;
    QByteArray render(const GradingRun &run, const ProgramResult &result) const override;
    void write(const GradingRun &run, const ProgramResult &result, const QByteArray &text) override;
    void end(const GradingRun &run) override;

    void setCopies(const QList<Fingerprint> &programs, const Copies &copies);

private:
    std::shared_ptr<OutputFile> m_file;
    std::vector<int> m_passes; // a case's passes
    int m_programs = 0;
    int m_allPassed = 0;
    QByteArray m_rows;
    QByteArray m_sections;
    QByteArray m_copies;
};

} // namespace grader
