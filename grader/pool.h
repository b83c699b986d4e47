#pragma once
// Grading spread over threads: each worker takes the next program, runs it on
// every case and leaves its result; the calling thread hands the results on
// in the order of the programs, each as soon as it and all before it are
// done. Workers keep at most a few programs ahead of the one being handed
// on, so that memory does not grow with the class.

#include "results.h"

#include <functional>

namespace grade {

// Grades one program on every case of `run`.
ProgramResult gradeProgram(const GradingRun &run, int index);

// Grades every program of `run` on `jobs` threads. `deliver` gets the
// results in order; `progress` is called after each and about five times a
// second while the next result is not ready, with the number of programs
// done. An exception
// from either ends the workers and propagates.
void gradeAll(const GradingRun &run, int jobs, const std::function<void(const ProgramResult &)> &deliver,
              const std::function<void(int done)> &progress);

} // namespace grade
