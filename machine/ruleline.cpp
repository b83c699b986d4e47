#include "ruleline.h"

#include "platform/conversions.h"

namespace machine {

int LineState(std::string_view line)
{
    const auto state = platform::tryStrToInt(line.substr(0, 3));
    return state ? *state : -1;
}

bool isHaltingWord(std::string_view field)
{
    // Only ASCII letters are upper-cased, whatever the locale: "dur" and
    // "Dur" halt like "DUR".
    auto up = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    return field.size() == 3 && up(field[0]) == 'D' && up(field[1]) == 'U' && up(field[2]) == 'R';
}

Rule decodeRule(std::string_view line)
{
    Rule r;
    r.state = LineState(line);
    r.read = fieldAt(line, 5);
    r.write = fieldAt(line, 7);
    r.moveChar = fieldAt(line, 9);
    r.move = r.moveChar == '<' ? -1 : r.moveChar == '>' ? 1 : 0;
    const std::string_view next = nextStateField(line);
    if (isHaltingWord(next)) {
        r.next = Rule::Halt;
    } else if (const auto v = platform::tryStrToInt(next)) {
        r.next = Rule::Go;
        r.nextState = *v;
    }
    return r;
}

} // namespace machine
