#pragma once
// Grading spread over threads. The work is cut into pieces of a few cases of
// one program, so that a program that runs long on every case is shared out
// too; the first piece of a program to start reads its file. The piece that
// completes a program turns its result into each report's text, there on the
// worker, and the calling thread writes those texts in the order of the
// programs, each program as soon as it and all before it are done. Workers
// keep at most a few programs, and a few megabytes of their text, ahead of
// the one being written, so that memory does not grow with the class.

#include "results.h"

#include <functional>
#include <vector>

namespace grader {

// Grades every program of `run` on `jobs` threads and renders each result
// with every report. `deliver` gets the results in order, on the calling
// thread; `progress` is called after each and about five times a second
// while the next one is not ready, with the number of programs done. An
// exception from either ends the workers and propagates.
void gradeAll(const GradingRun &run, int jobs, const std::vector<const Report *> &reports,
              const std::function<void(const ProgramResult &)> &deliver, const std::function<void(int done)> &progress);

} // namespace grader
