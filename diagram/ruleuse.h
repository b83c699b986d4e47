#pragma once
// How often runs take each rule of a program: the real machine's runs,
// watched one transition at a time, so that the state graph can draw the
// path of a run, or of all the cases of a table, and the rules no run took.

#include "dot.h"

#include "machine/headless.h"
#include "machine/linesource.h"

#include <QStringList>

namespace diagram {

// Runs `program` with `settings` (their observer is the count's own) and
// adds how often it took each rule to `use`. Throws platform::EWarning for a
// start position outside the tape, before any transition.
machine::RunResult countRules(const machine::LineSource &program, const machine::RunSettings &settings, RuleUse &use);

// The lines under a graph of one run's counts: how it stopped, as the
// message box says it, then the machine's last state and its steps.
QStringList runCaption(const machine::RunResult &result);

} // namespace diagram
