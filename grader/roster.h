#pragma once
// The class list and the rows of the reports. With a roster every student
// on it gets exactly one row, in its order, with the files that match
// nobody after the class; without one, every program file given is a row.
// Either way a file is graded once: a second name for it (given twice, or a
// hard or symbolic link) is reported, not graded again.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace grader {

// A student of the class list.
struct Student {
    QString number;
    QString name;
    QString pattern; // the file name, or a pattern with * ? [ ] that finds it
    int line = 0;    // in the list, counted from 1
};

struct Roster {
    QList<Student> students;
    // "FILE:LINE: message" for every bad line, in order.
    QStringList errors;
};

// Reads a class list: UTF-8 (with or without a byte order mark) or the
// Turkish code page, one student a line, the fields separated by tabs or,
// on a line without a tab, by semicolons: number, name, file name or
// pattern. An empty third field finds the files whose name holds the
// number. Blank lines and lines that begin with # are skipped, and so is a
// first line whose first field holds no digit (a spreadsheet's column
// names).
Roster parseRoster(const QByteArray &bytes, const QString &file);

// One row of the reports.
struct Submission {
    QString path;                   // empty: nothing submitted
    std::optional<Student> student; // none without a roster, or for an extra file
    // Why the row is not graded, known before grading: no submission, or
    // the same file as an earlier row.
    QString problem;
    bool extra = false; // a file that matches nobody on the roster
};

struct Rows {
    QList<Submission> rows;
    QStringList notes; // files graded once under another name, patterns matching more than one file
};

// The rows for the program files given (files as given and the entries
// found in folders, in order), with or without a roster.
Rows makeRows(const QStringList &paths, const std::optional<Roster> &roster);

} // namespace grader
