#pragma once
// The shortest word a program fails on: of the generated cases it fails
// (a random one as far as it was shrunk), the first in shortlex order.

#include "grading.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace grader {

struct GradingRun;

struct Counterexample {
    int index = 0;          // of the case in the run, from 0
    QString name;           // the case's name
    QByteArray inscription; // in the code page; for a shrunk random case the shrunk one
    int position = 0;
    quint64 steps = 0;      // the case's step limit
    QString reason;         // why the program fails it
    bool loops = false;     // whether its run loops or a loop was expected
};

// The first, in shortlex order over the generated cases' alphabet, of the
// generated cases that `cases` (one result a case of `run`) fails; nothing
// when there are none. Of equal words the earlier case.
std::optional<Counterexample> shortestFailure(const GradingRun &run, const QList<CaseResult> &cases);

// The counterexample case `i` of `run` gives with `result`: a generated
// case that ran and failed; nothing for any other.
std::optional<Counterexample> failingWord(const GradingRun &run, qsizetype i, const CaseResult &result);
// Keeps in `best` the first in shortlex order over the alphabet
// `alphabet`, of `best` and `next`, `next` being of a later case.
void keepShorter(std::optional<Counterexample> &best, std::optional<Counterexample> &&next, const QByteArray &alphabet);

// The command that repeats the counterexample's run on the program `path`.
QString repeatCommand(const Counterexample &c, const QString &path);

} // namespace grader
