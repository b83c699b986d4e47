/*
 * Cuts a program line at fixed columns into a rule, turning malformed fields into marker values
 * instead of errors.
 */
#include "ruleline.h"

#include "platform/conversions.h"

namespace machine {

int LineState(std::string_view line)
{
    const auto state = platform::tryStrToInt(line.substr(0, 3));
    // A field that itself reads -1 gives the same result as no number.
    return state ? *state : -1;
}

bool isHaltingWord(std::string_view field)
{
    // Only ASCII letters are upper-cased, whatever the locale: "dur" and
    // "Dur" halt like "DUR".
    auto up = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    return field.size() == 3 && up(field[0]) == 'D' && up(field[1]) == 'U' && up(field[2]) == 'R';
}

DecodedRule decodeRule(std::string_view line)
{
    DecodedRule rule;
    rule.state = LineState(line);
    rule.read = fieldAt(line, 5);
    rule.write = fieldAt(line, 7);
    rule.move = moveOf(fieldAt(line, 9));
    // A view into `line`, whose text must outlive the rule.
    rule.nextField = nextStateField(line);
    if (isHaltingWord(rule.nextField)) {
        rule.next = Next::Halt;
    } else if (const auto number = platform::tryStrToInt(rule.nextField)) {
        // 001,0,1,>,002 gets nextState 2; without DUR or a number, `next` keeps its default
        // NotANumber.
        rule.next = Next::Go;
        rule.nextState = *number;
    }
    return rule;
}

} // namespace machine
