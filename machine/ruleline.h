#pragma once
// A rule line: one line of the program text, with its fields at fixed
// character positions (counted from 1):
//   1-3 state, 5 read symbol, 7 write symbol, 9 move, 11-13 next state.
// Separators (4, 6, 8, 10) and everything from 14 on are never examined.
// Positions past the end of a short line read as NUL.

#include <QtGlobal>
#include <string_view>

namespace machine {

// Lines are read as at most their first 4096 characters.
constexpr qsizetype MaxLineLength = 4096;

// The state number of a rule line, or -1 when positions 1-3 are not a number.
int LineState(std::string_view line);

// The character at a 1-based position, NUL past the end of the line.
inline char fieldAt(std::string_view line, size_t position)
{
    return position <= line.size() ? line[position - 1] : '\0';
}

// Positions 11-13, as many as the line has.
inline std::string_view nextStateField(std::string_view line)
{
    return line.size() > 10 ? line.substr(10, 3) : std::string_view();
}

// True when the next-state field is "DUR" in any letter case.
bool isHaltingWord(std::string_view field);

// The move of position 9: '<' left, '>' right, anything else stays.
enum class Move : qint8 { Left = -1, Stay = 0, Right = 1 };

// What a rule does after it writes: go to a state, halt, or fail on a next
// state that is not a number.
enum class Next : quint8 { Go, Halt, NotANumber };

// A rule line decoded once, the way the machine takes it: the compiled
// table, the program check, the runner's trace and the graph all read rules
// through this.
struct DecodedRule {
    int state = -1;           // positions 1-3, -1 when not a number
    char read = '\0';         // position 5
    char write = '\0';        // position 7
    Move move = Move::Stay;   // position 9
    Next next = Next::NotANumber;
    qint32 nextState = 0;     // positions 11-13, when next is Go
    std::string_view nextField; // positions 11-13 as they stand
};

DecodedRule decodeRule(std::string_view line);

constexpr Move moveOf(char field)
{
    return field == '<' ? Move::Left : field == '>' ? Move::Right : Move::Stay;
}

// The head after a move on a tape of `size` cells: one cell to the side, or
// where it was when the move would leave the tape (then `offTape` is set;
// whether that stops the run is the edition's choice).
struct HeadMove {
    qint32 position;
    bool offTape;
};

constexpr HeadMove moveHead(qint32 position, Move move, qint32 size)
{
    if (move == Move::Left)
        return position > 0 ? HeadMove{position - 1, false} : HeadMove{position, true};
    if (move == Move::Right)
        return position < size - 1 ? HeadMove{position + 1, false} : HeadMove{position, true};
    return HeadMove{position, false};
}

} // namespace machine
