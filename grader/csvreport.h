#pragma once
// The table as CSV for a spreadsheet in a Turkish locale: UTF-8 with a byte
// order mark, fields separated by semicolons, numbers with a decimal comma.
// A row a program, a column a case (1 passed, 0 failed), then the points,
// the percentage and why the program could not be graded.

#include "output.h"
#include "results.h"

#include <memory>

namespace grader {

class CsvReport : public Report {
public:
    explicit CsvReport(std::shared_ptr<OutputFile> file) : m_file(std::move(file)) {}
    void begin(const GradingRun &run) override;
    // The verdicts are all a row needs.
    bool wholePrograms() const override { return false; }
    QByteArray render(const GradingRun &run, const ProgramResult &result) const override;
    void write(const GradingRun &run, const ProgramResult &result, const QByteArray &text) override;
    void end(const GradingRun &run) override;

    // A field as written: in double quotes when it holds a separator, a quote
    // or a line break; after an apostrophe when a spreadsheet would take it
    // for a formula.
    static QString field(const QString &text);

    // Whether a spreadsheet (LibreOffice Calc, Excel) would read the text as
    // a formula, or hide part of it.
    static bool readAsFormula(const QString &text);

    // A row of fields, ended by CR LF.
    static QByteArray row(const QStringList &fields);

private:
    std::shared_ptr<OutputFile> m_file;
};

} // namespace grader
