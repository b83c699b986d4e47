#pragma once
// The run without a window, under the names the command-line programs use.
// The run itself is the machine's (machine/headless.h), so that every part
// above the machine runs a program the same way.

#include "machine/headless.h"

namespace cli {

using machine::RunResult;
using machine::RunSettings;
using machine::runHeadless;

} // namespace cli
