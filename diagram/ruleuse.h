#pragma once
// How often runs take each rule of a program: the real machine's runs,
// watched one transition at a time, so that the state graph can draw the
// path of a run, or of all the cases of a table, and the rules no run took.

#include "dot.h"

#include "machine/headless.h"
#include "machine/linesource.h"

#include <QList>
#include <QStringList>
#include <utility>

namespace diagram {

// Runs `program` with `settings` (their observer is the count's own) and
// adds how often it took each rule to `use`. Throws platform::EWarning for a
// start position outside the tape, before any transition.
machine::RunResult countRules(const machine::LineSource &program, const machine::RunSettings &settings, RuleUse &use);

// The lines under a graph of one run's counts: how it stopped, as the
// message box says it, then the machine's last state and its steps.
QStringList runCaption(const machine::RunResult &result);

// How the runs of a case table ended, together.
struct CasesTally {
    int cases = 0;
    quint64 steps = 0;
    // Each last stop (the machine's text, or a next state's error) and how
    // many cases ended with it, in the order first met.
    QList<std::pair<QString, int>> stops;

    void add(const machine::RunResult &result);
};

// The lines under a graph of a case table's counts: how many cases of
// `table`, their steps, how they ended.
QStringList casesCaption(const CasesTally &tally, const QString &table);

} // namespace diagram
