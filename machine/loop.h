#pragma once
// A run proven to repeat itself: from transition `start` on, the machine
// comes back every `length` transitions to the same state, head and tape,
// so it never stops.

#include <QtGlobal>

namespace machine {

struct Loop {
    quint64 start;  // transitions taken before the repetition begins
    quint64 length; // transitions of one round
};

} // namespace machine
