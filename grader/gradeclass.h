#pragma once
// One grading from the options to the exit status: the case table and the
// programs (or the roster's rows) read, the reference's expectations and
// the generated cases added, the reports opened, every program graded and
// written. Every problem is reported on standard error before it returns.

#include "options.h"

namespace grader {

// The exit status: 0 when every case of every program passed, 1 when some
// failed, 2 for a problem with the table, the roster, the reference, the
// programs or the output.
int gradeClass(const Options &o);

// Whether the arguments ask for feedback, whose pictures need the font
// system of a GUI application, before the application object is made.
bool drawsPictures(int argc, char **argv);

// The cores this process may run on (taskset, a container's share), which
// may be fewer than the machine has.
int availableCores();

// Whether the run writes the pages that are always Turkish (--html,
// --feedback); the rest of the run is Turkish with them.
bool turkishPages(const Options &o);

} // namespace grader
