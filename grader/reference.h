#pragma once
// The cases that take their expectation from the reference program: each
// run once on the reference, in parallel, and made to expect how it ended.

#include "results.h"

#include "machine/linesource.h"

namespace grader {

// Runs `reference` on every case of `run` that takes its expectation from
// it, on `jobs` threads. A case whose reference run reaches the step limit
// is left out with a note; the generated ones left out share one note.
void applyReference(GradingRun &run, const machine::LineSource &reference, int jobs);

} // namespace grader
