#include "programcheck.h"

#include "ruleline.h"

#include "platform/codepage.h"
#include "platform/conversions.h"

#include <algorithm>
#include <cctype>
#include <optional>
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

// A rule as the writer meant it, read by its separators rather than by the
// fixed columns.
struct Separated {
    qint32 state = 0;
    char read = 0;
    char written = 0;
    char move = 0;
    bool halts = false;
    qint32 next = 0;
    bool spaced = false; // blanks around a field
    int stateWidth = 0;
    int nextWidth = 0;
};

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

bool allDigits(std::string_view s)
{
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// Reads `line` as "STATE,READ,WRITE,MOVE,NEXT", each field between the
// same separator (the first character after the state's digits, a mark
// that is neither a letter, a digit nor a blank), blanks around the fields
// allowed. Nothing when the line is not such a rule.
std::optional<Separated> separatedReading(std::string_view line)
{

    size_t i = 0;
    while (i < line.size() && line[i] == ' ')
        ++i;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9')
        ++i;
    while (i < line.size() && line[i] == ' ')
        ++i;
    if (i >= line.size())
        return std::nullopt;
    const char sep = line[i];
    if (sep == ' ' || std::isalnum(static_cast<unsigned char>(sep)) || static_cast<unsigned char>(sep) >= 0x80)
        return std::nullopt;
    std::string_view parts[5];
    std::string_view rest = line;
    for (int k = 0; k < 4; ++k) {
        const size_t at = rest.find(sep);
        if (at == std::string_view::npos)
            return std::nullopt;
        parts[k] = rest.substr(0, at);
        rest.remove_prefix(at + 1);
    }
    // The next state ends at the first blank after it; a comment may follow.
    size_t start = 0;
    while (start < rest.size() && rest[start] == ' ')
        ++start;
    size_t end = start;
    while (end < rest.size() && rest[end] != ' ' && rest[end] != sep)
        ++end;
    parts[4] = rest.substr(0, end);

    Separated r;
    const std::string_view state = trimmed(parts[0]);
    if (!allDigits(state))
        return std::nullopt;
    r.state = LineState(state);
    r.stateWidth = int(state.size());
    r.spaced = state.size() != parts[0].size();
    char *symbols[3] = {&r.read, &r.written, &r.move};
    for (int k = 1; k <= 3; ++k) {
        // A field of one character is that character, a blank too.
        if (parts[k].size() == 1) {
            *symbols[k - 1] = parts[k][0];
            continue;
        }
        const std::string_view t = trimmed(parts[k]);
        if (t.size() != 1)
            return std::nullopt;
        *symbols[k - 1] = t[0];
        r.spaced = true;
    }
    if (r.move != '<' && r.move != '>')
        return std::nullopt;
    const std::string_view next = trimmed(parts[4]);
    r.spaced = r.spaced || next.size() != parts[4].size();
    r.nextWidth = int(next.size());
    r.halts = isHaltingWord(next);
    if (!r.halts) {
        if (!allDigits(next))
            return std::nullopt;
        const std::optional<qint32> n = platform::tryStrToInt(next);
        if (!n)
            return std::nullopt;
        r.next = *n;
    }
    if (r.state < 0)
        return std::nullopt;
    return r;
}

// The finding for a rule whose fields stand off their fixed columns, or
// nothing when the columns read it as it was meant.
std::optional<Problem> shiftedFields(std::string_view line, Separated *meant)
{
    const std::optional<Separated> r = separatedReading(line);
    if (!r)
        return std::nullopt;
    const std::string_view next = nextStateField(line);
    const std::optional<qint32> fixedNext = platform::tryStrToInt(next);
    const bool same = LineState(line) == r->state && fieldAt(line, 5) == r->read && fieldAt(line, 7) == r->written
        && fieldAt(line, 9) == r->move
        && (r->halts ? isHaltingWord(next) : !isHaltingWord(next) && fixedNext && *fixedNext == r->next);
    if (same)
        return std::nullopt;
    *meant = *r;
    // With the separators at positions 4, 6, 8 and 10 the fields stand where
    // they belong, whatever they hold; only a next state may run on past 13.
    const char sep = fieldAt(line, 4);
    if (fieldAt(line, 6) == sep && fieldAt(line, 8) == sep && fieldAt(line, 10) == sep)
        return r->nextWidth > 3 ? std::optional(Problem::NextStateWidth) : std::nullopt;
    if (r->spaced)
        return Problem::SpacedFields;
    if (r->stateWidth != 3)
        return Problem::StateWidth;
    return Problem::NextStateWidth;
}

bool replacedByShift(Problem p)
{
    // What the rule search does with the line stays true whatever its fields
    // say: where the search ends, a rule below it, a second block, a rule an
    // earlier one hides.
    return p != Problem::SearchEnds && p != Problem::BelowSearchEnd && p != Problem::SecondBlock
        && p != Problem::NeverFires && p != Problem::LooksLikeUtf8;
}

} // namespace

Severity severityOf(Problem problem)
{
    switch (problem) {
    case Problem::MoveStays:
    case Problem::LooksLikeUtf8:
    case Problem::Unreachable:
        return Severity::Note;
    default:
        return Severity::Error;
    }
}

namespace {

// The check, line by line: what a line without a state number says, where a
// rule stands among the blocks of its state, what its fields say, its bytes,
// and whether its fields are off their columns (which then explains the
// rest of that line's findings).
class Checker {
public:
    explicit Checker(const LineSource &program)
        : m_program(program)
        , m_search(program)
        , m_end(m_search.searchEnd())
    {
        for (int i = m_end + 1; i < m_search.lineCount() && !m_rulesBelowEnd; ++i)
            m_rulesBelowEnd = m_search.state(i) != -1;
    }

    QList<Finding> run()
    {
        for (int i = 0; i < m_search.lineCount(); ++i) {
            const std::string_view line = m_program.line(i);
            const qsizetype lineStart = m_found.size();
            if (m_search.state(i) == -1)
                lineWithoutState(i, line);
            else
                ruleLine(i, line);
            bytesOf(i, line);
            shiftedFieldsOf(i, line, lineStart);
        }
        if (!m_search.hasRules(1))
            add(0, Problem::NoStartState);
        else
            unreachableStates();
        std::stable_sort(m_found.begin(), m_found.end(),
                         [](const Finding &a, const Finding &b) { return a.line < b.line; });
        return m_found;
    }

private:
    Finding &add(int index, Problem problem)
    {
        Finding f;
        f.line = index + 1;
        f.problem = problem;
        m_found.append(f);
        return m_found.last();
    }

    void lineWithoutState(int i, std::string_view line)
    {
        const std::string_view field = line.substr(0, 3);
        if (i == m_end && m_rulesBelowEnd)
            add(i, Problem::SearchEnds).text = bytes(field);
        if (looksLikeRule(line)) {
            const bool minusOne = platform::tryStrToInt(field).has_value();
            add(i, minusOne ? Problem::StateMinusOne : Problem::StateNotNumber).text = bytes(field);
        }
    }

    // States with rules that no run reaches, each on its first line. Without
    // a state 1 no run gets anywhere, which NoStartState says already.
    void unreachableStates()
    {
        const QSet<qint32> reachable = reachableStates(m_program);
        for (int i = 0; i < m_end; ++i) {
            const qint32 state = m_search.state(i);
            if (m_search.scanStart(state) != i || reachable.contains(state))
                continue;
            Finding &f = add(i, Problem::Unreachable);
            f.state = state;
            // A rule of the state itself (a loop) leads nowhere new.
            for (const auto &[line, next] : m_ledTo) {
                if (next == state && m_search.state(line) != state) {
                    f.otherLine = line + 1;
                    break;
                }
            }
        }
    }

    void ruleLine(int i, std::string_view line)
    {
        const bool usable = i < m_end && placeInBlock(i, line);
        if (i > m_end)
            add(i, Problem::BelowSearchEnd).otherLine = m_end + 1;
        const DecodedRule rule = decodeRule(line);
        if (usable && rule.next == Next::Go)
            m_ledTo.append({i, rule.nextState});
        if (rule.next == Next::NotANumber)
            add(i, Problem::NextNotNumber).text = bytes(rule.nextField);
        else if (rule.next == Next::Go && rule.nextState != -1 && usable && !m_search.hasRules(rule.nextState))
            add(i, Problem::NextStateMissing).state = rule.nextState;
        if (rule.move == Move::Stay)
            add(i, Problem::MoveStays).text = line.size() >= 9 ? QByteArray(1, fieldAt(line, 9)) : QByteArray();
    }

    // A rule above the search's end: whether a run can take it, or it lies in
    // a second block of its state, or an earlier rule of its block reads the
    // same symbol.
    bool placeInBlock(int i, std::string_view line)
    {
        const qint32 state = m_search.state(i);
        if (i == 0 || m_search.state(i - 1) != state) {
            m_blockStart = i;
            m_blockSymbols.clear();
        }
        const int first = m_firstLine.try_emplace(state, i).first->second;
        const char symbol = fieldAt(line, 5);
        if (first != m_blockStart) {
            Finding &f = add(i, Problem::SecondBlock);
            f.otherLine = first + 1;
            f.state = state;
            return false;
        }
        if (const auto [it, isNew] = m_blockSymbols.try_emplace(symbol, i); !isNew) {
            Finding &f = add(i, Problem::NeverFires);
            f.otherLine = it->second + 1;
            f.state = state;
            f.text = QByteArray(1, symbol);
            return false;
        }
        return true;
    }

    void bytesOf(int i, std::string_view line)
    {
        for (size_t k = 0; k < line.size(); ++k) {
            if (const int len = platform::utf8SequenceAt(line, k)) {
                Finding &f = add(i, Problem::LooksLikeUtf8);
                f.position = int(k) + 1;
                f.text = bytes(line.substr(k, size_t(len)));
                return;
            }
        }
    }

    // Fields off their columns explain what the line's other findings say
    // about them, which then go.
    void shiftedFieldsOf(int i, std::string_view line, qsizetype lineStart)
    {
        Separated meant;
        const std::optional<Problem> shift = shiftedFields(line, &meant);
        if (!shift)
            return;
        QList<Finding> kept;
        for (qsizetype k = lineStart; k < m_found.size(); ++k) {
            if (!replacedByShift(m_found[k].problem))
                kept << m_found[k];
        }
        m_found.resize(lineStart);
        Finding f;
        f.line = i + 1;
        f.problem = *shift;
        if (*shift == Problem::StateWidth)
            f.position = meant.stateWidth;
        if (*shift == Problem::NextStateWidth) {
            f.position = meant.nextWidth;
            f.state = platform::tryStrToInt(nextStateField(line)).value_or(0);
        }
        // In the order of Problem: before LooksLikeUtf8 comes only what the
        // shift leaves.
        m_found += kept;
        m_found.append(f);
    }

    const LineSource &m_program;
    const RuleSearch m_search;
    const int m_end;
    bool m_rulesBelowEnd = false;
    QList<Finding> m_found;
    // The first line of every state above the search's end, and the lines of
    // the block in progress by the symbol they read.
    std::unordered_map<qint32, int> m_firstLine;
    std::unordered_map<char, int> m_blockSymbols;
    int m_blockStart = 0;
    // The usable rules that go to a state, by line: the line and the state.
    QList<std::pair<int, qint32>> m_ledTo;
};

} // namespace

QList<Finding> checkProgram(const LineSource &program)
{
    return Checker(program).run();
}

QSet<qint32> reachableStates(const LineSource &program)
{
    const RuleSearch search(program);
    const int n = search.lineCount();
    QSet<qint32> reached{1};
    QList<qint32> pending{1};
    while (!pending.isEmpty()) {
        const qint32 state = pending.takeLast();
        // The block the search scans for the state; a line of it is a rule a
        // run can take when the search for its symbol ends on it.
        for (int i = search.scanStart(state); i < n && search.state(i) == state; ++i) {
            const DecodedRule rule = decodeRule(program.line(i));
            const RuleMatch match = search.find(state, rule.read);
            if (match.outcome != RuleMatch::Found || match.line != i || rule.next != Next::Go)
                continue;
            if (!reached.contains(rule.nextState)) {
                reached.insert(rule.nextState);
                pending.append(rule.nextState);
            }
        }
    }
    return reached;
}

} // namespace machine
