#pragma once
// Running a program on the cases, as varnok-run runs it: the program file
// read by the editor's loader, the machine of the full edition, the run to
// its end with the case's step limit, the machine's own stop texts.

#include "casetable.h"

#include "machine/linesource.h"
#include "machine/loop.h"
#include "machine/machine.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace grader {

// One run of a program on one case.
struct Outcome {
    QString stop;        // the last stop text, or the error that ended the run
    QStringList stops;   // every stop text in order ("bant aşımı!" may come before "normal sonlanma.")
    bool stepLimit = false;
    std::optional<machine::Loop> loop; // the run was ended by a proved loop
    quint64 steps = 0;
    qint32 position = 0; // the head's cell at the end
    qint32 state = 1;
    QByteArray tape;     // the used cells (see usedCells)
    qint32 tapeStart = 0; // the cell of tape[0]
};

enum class Verdict { Pass, Fail };

// A failed random case made smaller: the smallest inscription found that
// fails in the same way, and the reason it fails.
struct Shrunk {
    QByteArray inscription;
    QString reason;
};

struct CaseResult {
    Verdict verdict = Verdict::Fail;
    Outcome outcome;
    bool ran = false;    // false when the program could not be read
    QString reason;      // the first reason of a failure, empty on a pass
    std::optional<Shrunk> shrunk; // a failed random case, when a smaller one fails the same way
};

// A program file as the grader reads it.
struct Program {
    QString path;        // as given or found in a folder
    QString problem;     // why it cannot be graded, or empty
    std::shared_ptr<machine::TextLines> lines;
    // The program's tables built once, for every case's run on any thread;
    // none for a program too large for them.
    std::shared_ptr<const machine::SharedTables> tables;
    QByteArray digest;   // of the file's bytes, to find files that are the same
};

// Reads a program file. A file that is not a regular file, is larger than a
// program may be, holds a zero byte (a binary file) or holds no text gets a
// problem instead of lines; nothing is read from a file that is not regular
// or too large, and nothing waits.
Program loadProgram(const QString &path);

// Runs `program` on `c` from a reset, watching the run for a loop unless
// `proveLoops` is false. The runs of a thread share one machine.
Outcome runCase(const machine::LineSource &program, const Case &c, bool proveLoops = true);
// The same for a program read by loadProgram, on its shared tables.
Outcome runCase(const Program &program, const Case &c, bool proveLoops = true);

// The verdict of `outcome` against what `c` expects.
CaseResult judge(const Case &c, Outcome outcome);

// Makes `c` expect what the reference's run `reference` did: its stop and
// tape, or a loop. False when the reference reached the step limit, which
// leaves the case without an expectation.
bool expectAsReference(Case &c, const Outcome &reference);

// The command that repeats the case: "varnok-run --tape 'abba' --max-steps
// 10000000 'ali.vnk'", quoted for a POSIX shell.
QString repeatCommand(const Case &c, const QString &path);
// The same for the run that gave `result`: with --loops when that run was
// proved to loop or a loop was expected, so that varnok-run proves it too.
QString repeatCommand(const Case &c, const CaseResult &result, const QString &path);

// The tape got against the tape expected, cut around the first difference,
// with that cell's number.
QString tapeDifference(const QByteArray &got, qint32 gotStart, const QByteArray &expected);

// Whether the stop `stop` is an error stop: not "normal sonlanma.", not the
// step limit and not a loop.
bool isErrorStop(const Outcome &o);

} // namespace grader
