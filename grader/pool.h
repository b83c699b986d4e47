#pragma once
// Grading spread over threads. The work is cut into pieces of a few cases of
// one program, so that a program that runs long on every case is shared out
// too; a worker takes as many pieces of a program at once as come to a
// fraction of a millisecond, so that cheap cases are taken a program at a
// time. The first piece of a program to start reads its file. Each piece's
// cases are made into text for the reports that take cases as they come,
// there on the worker, and the pieces of a program are put in the order of
// its cases as they are done. The calling thread writes those texts in the
// order of the programs: the program being written as its pieces come, a
// program after it from a temporary file its text went to while it waited;
// the report files themselves are written behind it (writebehind.h).
// The piece that completes a program makes each report's text of the whole
// program. Workers keep at most a few programs ahead of the one being
// written, and a few megabytes of text in memory, so that memory grows
// neither with the class nor with the cases.

#include "results.h"

#include <functional>
#include <vector>

namespace grader {

// Grades every program of `run` on `jobs` threads and renders each result
// with every report. Case texts go to the reports' writeCases() on the
// calling thread, `beforeCases` called first; `deliver` gets the results
// in order, on the calling thread, with each report's text of the program
// in `rendered` (it may take what it keeps of them: they are dropped after); `progress` is called after each and about five times a
// second while the next one is not ready, with the number of programs
// done. An exception from any of them ends the workers and propagates.
void gradeAll(const GradingRun &run, int jobs, const std::vector<Report *> &reports,
              const std::function<void(ProgramResult &)> &deliver, const std::function<void(int done)> &progress,
              const std::function<void()> &beforeCases = {});

} // namespace grader
