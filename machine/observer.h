#pragma once
// A watcher of the run, one taken transition at a time: the runner's trace
// and the run history read every transition here, from the interpreter
// itself, instead of repeating the rule search beside it. With no observer
// set, the interpreter runs its unwatched loop and pays nothing for this.

#include "ruleline.h"

#include <QtGlobal>
#include <string_view>

namespace machine {

// One transition as the interpreter took it.
struct Transition {
    quint64 step = 0;  // counted from 1 since the reset
    int line = 0;      // the rule's line, a 0-based index into the program
    qint32 state = 0;  // before the transition
    qint32 head = 0;   // the head's cell before the transition
    char read = 0;     // the symbol in that cell before the transition
    char written = 0;  // the symbol the rule wrote there
    Move move = Move::Stay; // as the rule says; at a tape end the head may stay
    Next next = Next::Go;
    qint32 nextState = 0;        // for Next::Go
    std::string_view nextField;  // positions 11-13 as they stand in the line
};

class TransitionObserver {
public:
    virtual ~TransitionObserver() = default;
    // Called once the cell is written and the head has moved, before the
    // stops this transition causes are reported ("bant aşımı!", then
    // "normal sonlanma.") and before the error of a next state that is not
    // a number is raised. The machine's own fields (tape, head, state,
    // transitions) are not brought up to date for the call; everything the
    // observer needs is in `t`.
    virtual void transitionTaken(const Transition &t) = 0;
    // Whether the observer reads only `step`, `head`, `state`, `read`,
    // `written` and `move`. The machine then takes the run in its fast loop
    // (sweeps one cell at a time), handing over each transition with only
    // those filled in, instead of taking every transition through its slow
    // path for the rest; a stop, a rule taken for the first time or an
    // error still comes as a whole Transition.
    virtual bool leanTransitions() const { return false; }
};

} // namespace machine
