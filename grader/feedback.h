#pragma once
// Feedback for each student (--feedback DIR): one self-contained HTML file
// a student, in Turkish, readable without the teacher's terminal: the
// points, each failed case's expectation against what happened, the check's
// findings, the shortest failing word when cases were generated, the
// command that repeats a case, and a picture of the run's history for the
// first failed case the student may see. A hidden case (the case table's
// eighth column) is named only as a hidden case with the kind of its
// failure: never its inscription, its expected tape or its run.
//
// The files are named after the student number with a class list, after
// the program file otherwise (NAME.html, NAME-2.html for a second file of
// that name).

#include "filequeue.h"
#include "output.h"
#include "results.h"

#include <QStringList>

namespace grader {

class FeedbackReport : public Report {
public:
    explicit FeedbackReport(QString folder) : m_folder(std::move(folder)) {}
    void begin(const GradingRun &run) override;
    QByteArray render(const GradingRun &run, const ProgramResult &result) const override;
    void write(const GradingRun &run, const ProgramResult &result, const QByteArray &text) override;
    void end(const GradingRun &) override;

    // The file names of the rows, in order.
    static QStringList fileNames(const GradingRun &run);

private:
    QString m_folder;
    QStringList m_names;
    FileQueue m_pages; // each page synced on a thread of its own
};

// What a hidden case's failure may say: the kind of failure, not the case.
QString hiddenFailure(const Case &c, const CaseResult &result);

} // namespace grader
