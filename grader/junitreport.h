#pragma once
// JUnit XML, as CI systems and course autograders read it, valid against
// the Apache Ant JUnit schema: one <testsuite> a program (named after its
// student or file), with its totals, the time grading started (UTC) and the
// host; one <testcase> a case, a <failure> with the reason for each failed
// case, an <error> in every case of a program that could not be graded.
// Written suite by suite as results come.

#include "output.h"
#include "results.h"
#include "spool.h"

#include <memory>

namespace grader {

class JunitReport : public Report {
public:
    explicit JunitReport(std::shared_ptr<OutputFile> file);
    void begin(const GradingRun &run) override;
    bool wholePrograms() const override { return false; }
    void renderCase(const GradingRun &run, const ProgramResult &result, qsizetype i, const CaseResult &c, QByteArray &out) const override;
    void writeCases(const GradingRun &run, const ProgramResult &result, const QByteArray &owner, QByteArrayView text) override;
    QByteArray render(const GradingRun &run, const ProgramResult &result) const override;
    void write(const GradingRun &run, const ProgramResult &result, const QByteArray &text) override;
    void end(const GradingRun &run) override;

    // A text XML 1.0 can hold: control characters other than tab, line feed
    // and carriage return (which a tape may hold) in caret notation.
    static QString xmlText(const QString &text);

private:
    std::shared_ptr<OutputFile> m_file;
    QString m_hostname;
    // The program's test cases until its suite, whose totals come first,
    // is written.
    Spool m_cases;
    QByteArray m_pending; // the last of them, not yet in m_cases
};

} // namespace grader
