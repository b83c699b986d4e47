#pragma once
// Copies in a class. Two programs are the same machine when the rules a run
// can use (found by the machine's own rule search, as the state graph draws
// them) agree once the states are renumbered in the order a walk from state
// 1 meets them (a state's rules taken by the symbol they read, unsigned),
// whatever the comments, the order of the lines and the numbers chosen.
// Two machines are near when, so renumbered, at most NearRules rules
// differ: a rule one has and the other has not (for a state and a symbol),
// or the same state and symbol with another write, move or next state,
// counts one. Grading is never changed by this.

#include "machine/linesource.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace grader {

constexpr int NearRules = 2;
// Machines smaller than this are left out of the near pairs: a small task
// has few ways to be solved.
constexpr int NearFrom = 4;

// The rules of a machine, renumbered: (state, symbol read) -> what the rule
// does, as text ("1>3": write 1, move right, go to state 3; "0<H" halts;
// "x.E?" ends in an error on the next state "?"). Kept flat, in the order
// of (state, symbol): a class holds thousands of machines, and comparing,
// copying and freeing them is the most of the work at its end.
struct MachineShape {
    struct Rule {
        int state = 0;
        quint8 read = 0;
        qsizetype begin = 0; // the rule's text in `actions`
        qsizetype end = 0;
        // A text of up to 7 bytes, with its length in the top byte: two
        // rules with such texts do the same exactly when these are equal.
        quint64 code = 0;
    };
    QList<Rule> rules;
    QByteArray actions;
    QByteArray key; // the whole machine as one text, equal for the same machine

    bool empty() const { return rules.isEmpty(); }
    QByteArrayView action(const Rule &rule) const { return QByteArrayView(actions).sliced(rule.begin, rule.end - rule.begin); }
    // Whether `rule` does what `other`, of `shape`, does.
    bool sameAction(const Rule &rule, const MachineShape &shape, const Rule &other) const
    {
        if (rule.code != other.code)
            return false;
        return rule.end - rule.begin < 8 || action(rule) == shape.action(other);
    }
};

MachineShape machineShape(const machine::LineSource &program);

// The number of rules that differ between two renumbered machines.
int shapeDistance(const MachineShape &a, const MachineShape &b);

// One program as the comparison sees it.
struct Fingerprint {
    QString label; // as the reports name the row
    QString file;
    MachineShape shape;
    QByteArray digest; // of the file's bytes
};

struct NearPair {
    int first = 0; // indexes into the fingerprints
    int second = 0;
    int distance = 0;
};

struct Copies {
    QList<QList<int>> sameMachine; // groups of two or more, in the order of their first program
    QList<QList<int>> sameBytes;   // the same
    QList<NearPair> near;          // not already the same machine, by the first program
};

Copies findCopies(const QList<Fingerprint> &programs);

} // namespace grader
