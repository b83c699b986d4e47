#include "programcheck.h"

#include "ruleline.h"

#include "platform/conversions.h"

#include <cctype>
#include <string_view>
#include <unordered_map>

namespace machine {

RuleSearch::RuleSearch(const LineSource &program)
    : m_program(program)
{
    const int n = program.lineCount();
    m_states.resize(size_t(n));
    m_searchEnd = n;
    for (int i = 0; i < n; ++i) {
        m_states[size_t(i)] = LineState(program.line(i));
        if (m_states[size_t(i)] == -1 && m_searchEnd == n)
            m_searchEnd = i;
    }
    for (int i = 0; i < m_searchEnd; ++i)
        m_firstLine.try_emplace(m_states[size_t(i)], i);
}

int RuleSearch::scanStart(qint32 state) const
{
    // The search ends at the state's first line or at the first line without
    // a state number, whichever comes first; past the last line it would
    // read an empty line, which has none.
    if (state != -1) {
        const auto it = m_firstLine.find(state);
        if (it != m_firstLine.end())
            return it->second;
    }
    return m_searchEnd;
}

RuleMatch RuleSearch::find(qint32 state, char symbol) const
{
    int i = scanStart(state);
    const int n = lineCount();
    if (i >= n)
        return {RuleMatch::StateNotFound, -1};
    for (; i < n && m_states[size_t(i)] == state; ++i) {
        if (fieldAt(m_program.line(i), 5) == symbol)
            return {RuleMatch::Found, i};
    }
    return {RuleMatch::MissingRule, -1};
}

namespace {

QByteArray bytes(std::string_view text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

// A line meant as a rule whose state field went wrong (1,0,1,>,DUR or
// 01 ,0,1,>,DUR), told from a line of text that begins with a number: its
// positions 1-3 start like a state number (blanks, perhaps a sign or a
// dollar sign, then a digit), and positions 4, 6 and 8 hold one and the same
// separator.
bool looksLikeRule(std::string_view line)
{
    const char sep = fieldAt(line, 4);
    const bool separated = sep != '\0' && !std::isalnum(static_cast<unsigned char>(sep)) && fieldAt(line, 6) == sep
        && fieldAt(line, 8) == sep;
    if (!separated)
        return false;
    const std::string_view field = line.substr(0, 3);
    size_t i = 0;
    while (i < field.size() && field[i] == ' ')
        ++i;
    bool hex = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-' || field[i] == '$')) {
        hex = field[i] == '$';
        ++i;
    }
    if (i >= field.size())
        return false;
    const char c = field[i];
    return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}

// The length of the well-formed UTF-8 sequence of two to four bytes that
// starts at `i`, or 0.
int utf8SequenceAt(std::string_view text, size_t i)
{
    auto at = [&](size_t k) { return k < text.size() ? quint8(text[k]) : quint8(0); };
    auto cont = [&](size_t k, quint8 lo = 0x80, quint8 hi = 0xBF) { return at(k) >= lo && at(k) <= hi; };
    const quint8 b = at(i);
    if (b >= 0xC2 && b <= 0xDF)
        return cont(i + 1) ? 2 : 0;
    if (b == 0xE0)
        return cont(i + 1, 0xA0) && cont(i + 2) ? 3 : 0;
    if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF)
        return cont(i + 1) && cont(i + 2) ? 3 : 0;
    if (b == 0xED)
        return cont(i + 1, 0x80, 0x9F) && cont(i + 2) ? 3 : 0;
    if (b == 0xF0)
        return cont(i + 1, 0x90) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    if (b >= 0xF1 && b <= 0xF3)
        return cont(i + 1) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    if (b == 0xF4)
        return cont(i + 1, 0x80, 0x8F) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    return 0;
}

} // namespace

QList<Finding> checkProgram(const LineSource &program)
{
    const RuleSearch search(program);
    const int n = search.lineCount();
    const int end = search.searchEnd();
    bool rulesBelowEnd = false;
    for (int i = end + 1; i < n && !rulesBelowEnd; ++i)
        rulesBelowEnd = search.state(i) != -1;

    QList<Finding> found;
    auto add = [&](int index, Problem problem) -> Finding & {
        Finding f;
        f.line = index + 1;
        f.problem = problem;
        found.append(f);
        return found.last();
    };

    // The first line of every state above the search's end, and the lines
    // of the block in progress by the symbol they read.
    std::unordered_map<qint32, int> firstLine;
    std::unordered_map<char, int> blockSymbols;
    int blockStart = 0;

    for (int i = 0; i < n; ++i) {
        const std::string_view line = program.line(i);
        const qint32 state = search.state(i);
        if (state == -1) {
            const std::string_view field = line.substr(0, 3);
            if (i == end && rulesBelowEnd)
                add(i, Problem::SearchEnds).text = bytes(field);
            if (looksLikeRule(line)) {
                const bool minusOne = platform::tryStrToInt(field).has_value();
                add(i, minusOne ? Problem::StateMinusOne : Problem::StateNotNumber).text = bytes(field);
            }
        } else {
            if (i > end) {
                add(i, Problem::BelowSearchEnd).otherLine = end + 1;
            } else {
                if (i == 0 || search.state(i - 1) != state) {
                    blockStart = i;
                    blockSymbols.clear();
                }
                const int first = firstLine.try_emplace(state, i).first->second;
                const char symbol = fieldAt(line, 5);
                if (first != blockStart) {
                    Finding &f = add(i, Problem::SecondBlock);
                    f.otherLine = first + 1;
                    f.state = state;
                } else if (const auto [it, isNew] = blockSymbols.try_emplace(symbol, i); !isNew) {
                    Finding &f = add(i, Problem::NeverFires);
                    f.otherLine = it->second + 1;
                    f.state = state;
                    f.text = QByteArray(1, symbol);
                }
            }
            const DecodedRule rule = decodeRule(line);
            if (rule.next == Next::NotANumber)
                add(i, Problem::NextNotNumber).text = bytes(rule.nextField);
            if (rule.move == Move::Stay)
                add(i, Problem::MoveStays).text = line.size() >= 9 ? QByteArray(1, fieldAt(line, 9)) : QByteArray();
        }
        for (size_t k = 0; k < line.size(); ++k) {
            if (const int len = utf8SequenceAt(line, k)) {
                Finding &f = add(i, Problem::LooksLikeUtf8);
                f.position = int(k) + 1;
                f.text = bytes(line.substr(k, size_t(len)));
                break;
            }
        }
    }
    return found;
}

} // namespace machine
