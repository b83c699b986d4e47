#pragma once
// The table on standard output: a row a program, a column a case, the points
// and the percentage; under it the first reason of every failed case with
// the command that repeats it, then the copies found. The rows are written
// as results come; the failure lines wait in a temporary file, so that
// memory does not grow with the class.
//
// On a terminal the table fits its width, counted in the columns the
// terminal shows: a long name is cut in the middle, and cases that do not
// fit beside the name go on further lines of the row, under the first. Into
// a pipe or a file every row is one line of the full width, whatever
// terminal the grader was started from.

#include "results.h"
#include "writebehind.h"

#include <QTemporaryFile>
#include <thread>

namespace grader {

// "FILE:LINE: error: text" for each finding, as varnok-run --check says it.
QStringList findingLines(const QString &file, const QList<machine::Finding> &findings);

// The copies found, for the end of the table.
QStringList copiesLines(const QList<Fingerprint> &programs, const Copies &copies);

class TerminalReport : public Report {
public:
    // `summary`: the points only, without the cases and the failure lines.
    TerminalReport(bool ascii, QChar decimal, bool summary);
    ~TerminalReport() override;
    void begin(const GradingRun &run) override;
    bool wholePrograms() const override { return false; }
    void renderCase(const GradingRun &run, const ProgramResult &result, qsizetype i, const CaseResult &c, QByteArray &out) const override;
    void writeCases(const GradingRun &run, const ProgramResult &result, const QByteArray &owner, QByteArrayView text) override;
    QByteArray render(const GradingRun &run, const ProgramResult &result) const override;
    void write(const GradingRun &run, const ProgramResult &result, const QByteArray &text) override;
    void end(const GradingRun &run) override;

    // Lines printed after the failure lines (the copies found).
    void setClosingLines(QStringList lines) { m_closing = std::move(lines); }

    // The terminal's width in columns, or 0 when standard output is no
    // terminal or its width is not known.
    static int terminalWidth();

private:
    QString shown(const QString &line) const;
    // The marks or numbers of the cases, a piece a line of the row.
    QStringList caseLines(const QStringList &units) const;
    // The same for `count` units in one text, each but the last
    // `unitLength` characters long.
    QStringList caseLines(const QString &units, qsizetype unitLength, qsizetype count) const;
    // The columns' widths for the rows to come, cutting the names or
    // breaking the cases into lines when a terminal's width asks for it.
    void layOut(const GradingRun &run, const QString &nameHeading);
    // The lines above the table and its heading.
    void writeHeading(const GradingRun &run, const QString &nameHeading) const;
    // A program's row: its name, its cases' marks, its points.
    QString rowText(const GradingRun &run, const ProgramResult &r) const;
    // The lines under a program's row after those of its failed cases
    // (each with the command that repeats it, the check's findings under
    // the first): the shortest failing word, or the program's problem.
    QString failureText(const GradingRun &run, const ProgramResult &r) const;
    // The check's findings, a few of them and how to see the rest.
    QString findingsText(const ProgramResult &r) const;
    // Closes the failure lines' file once they are out.
    void releaseFailureLines();

    bool m_ascii;
    QChar m_decimal;
    bool m_summary;
    bool m_terminal;
    int m_width = 0;           // 0: no limit
    int m_nameWidth = 0;
    int m_caseWidth = 1;
    bool m_grouped = false;
    int m_pointsWidth = 0;
    int m_unitWidth = 0;       // the columns of one case, or of a group of ten
    int m_unitsPerLine = 0;    // 0: all on the first line
    int m_firstLineMarks = 0;  // the columns of the marks on the first line
    int m_rowLines = 1;        // the lines of a row
    int m_failures = 0;        // failure texts written to m_failureLines
    int m_findingsOf = -1;     // the program whose findings were written
    int m_allPassed = 0;
    int m_programs = 0;
    bool m_extrasHeaded = false;
    QStringList m_closing;
    QTemporaryFile m_failureLines;
    std::unique_ptr<WriteBehind> m_failureWriter; // into m_failureLines
    std::thread m_releasing; // closes the failure lines' file
};

} // namespace grader
