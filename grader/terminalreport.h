#pragma once
// The table on standard output: a row a program, a column a case, the points
// and the percentage; under it the first reason of every failed case with
// the command that repeats it. The rows are written as results come; the
// failure lines wait in a temporary file, so that memory does not grow with
// the class.

#include "results.h"

#include <QTemporaryFile>

namespace grade {

class TerminalReport : public Report {
public:
    TerminalReport(bool ascii, QChar decimal);
    void begin(const GradingRun &run) override;
    QByteArray render(const GradingRun &run, const ProgramResult &result) const override;
    void write(const GradingRun &run, const ProgramResult &result, const QByteArray &text) override;
    void end(const GradingRun &run) override;

    // The width of the program column for these names.
    static int nameWidth(const QStringList &names);

private:
    QString shown(const QString &line) const;

    bool m_ascii;
    QChar m_decimal;
    bool m_terminal;
    int m_nameWidth = 0;
    int m_caseWidth = 1;
    bool m_grouped = false;
    int m_pointsWidth = 0;
    int m_failures = 0;
    int m_allPassed = 0;
    int m_programs = 0;
    QTemporaryFile m_failureLines;
};

} // namespace grade
