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

// A rule line read field by field: what a transition by it does. The
// interpreter's index of the program, the check and the state graph all read
// a line through this one function.
struct Rule {
    enum Next : quint8 {
        Go,         // on to state `nextState`
        Halt,       // DUR: stop with "normal sonlanma."
        NotANumber, // positions 11-13 are neither DUR nor a number
    };
    qint32 state = -1; // positions 1-3, -1 when not a number (LineState)
    char read = 0;
    char write = 0;
    char moveChar = 0; // position 9 as written
    qint8 move = 0;    // -1 for <, 1 for >, 0 (the head stays) for anything else
    Next next = NotANumber;
    qint32 nextState = 0; // for Go
};

Rule decodeRule(std::string_view line);

} // namespace machine
