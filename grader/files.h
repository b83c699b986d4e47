#pragma once
// The files the grader reads: the case table and the students' programs.
// Every failure throws platform::EInOutError with the file's name and the
// reason.

#include "cli/casetable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace grader {

using cli::CaseTableCapacity;

// A student's program, read as the editor's Load reads it. The type and the
// size are looked at before anything is read: a folder, a FIFO, a device or
// a file larger than a program may be is refused without reading, and a
// file with a zero byte in it (the loader's text ends there) is a binary
// file, not a program.
QByteArray readStudentProgram(const QString &path);

// The case table, at most CaseTableCapacity bytes.
QByteArray readCaseTable(const QString &path);

// The program files a folder gives: its entries named *.vnk, sorted by name,
// whatever they are (a folder or a FIFO of that name gets its row too).
// Throws when the folder cannot be read.
QStringList programsInFolder(const QString &folder);

} // namespace grader
