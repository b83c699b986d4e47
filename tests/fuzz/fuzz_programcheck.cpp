// Program bytes through the check and through the line-by-line rule search
// that the runner's trace relies on. The check must hold to its own rules
// (lines in range, each finding's other line above it, but for the rule
// that leads to a state no run reaches), and for every
// transition of a bounded run the rule search must name a rule that does
// what the machine did.
//
// Input: as for fuzz_machine. Byte 0 edition and flags, bytes 1-2 start
// position, byte 3 length of the inscription, then the inscription, then the
// program.

#include "machine/linesource.h"
#include "machine/machine.h"
#include "machine/programcheck.h"
#include "machine/ruleline.h"
#include "platform/conversions.h"
#include "platform/errors.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

class Host : public machine::MachineHost {
public:
    QString position;
    QByteArray inscription;
    QString startPositionText() const override { return position; }
    QByteArray startInscription() const override { return inscription; }
    void appendMessage(const QString &) override {}
    void runStarted() override {}
    void machineStopped(const QString &) override {}
    void tapeChanged() override {}
};

constexpr int kMaxTransitions = 2000;

void check(bool fact)
{
    if (!fact)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    const bool lite = data[0] & 1;
    Host host;
    host.position = QString::number((data[1] | (data[2] << 8)) % machine::TapeSize);
    const size_t n = std::min<size_t>(data[3], size - 4);
    host.inscription = QByteArray(reinterpret_cast<const char *>(data) + 4, qsizetype(n));
    const machine::TextLines lines(QByteArray(reinterpret_cast<const char *>(data) + 4 + n, qsizetype(size - 4 - n)));

    for (const machine::Finding &f : machine::checkProgram(lines)) {
        // An empty program still has its line 1, where state 1's rules are
        // missing.
        check(f.line >= 1 && f.line <= std::max(1, lines.lineCount()));
        // The rule that leads to a state no run reaches may stand anywhere
        // but on that state's own lines; every other second line is above.
        if (f.problem == machine::Problem::Unreachable)
            check(f.otherLine >= 0 && f.otherLine <= lines.lineCount() && f.otherLine != f.line);
        else
            check(f.otherLine >= 0 && f.otherLine < f.line);
        check(f.problem != machine::Problem::LooksLikeUtf8 || (f.position >= 1 && f.text.size() >= 2));
    }

    const machine::RuleSearch search(lines);
    machine::Machine m(host, lines, lite ? machine::TapeEnds::Hold : machine::TapeEnds::Stop);
    try {
        m.step();
        for (int i = 0; i < kMaxTransitions && m.isRunning(); ++i) {
            const qint32 state = m.curState();
            const qint32 head = m.headPos();
            const quint64 before = m.transitions();
            const machine::RuleMatch match = search.find(state, m.tape()[size_t(head)]);
            bool threw = false;
            try {
                m.stepMany(1);
            } catch (const platform::EConvertError &) {
                threw = true;
            }
            check((m.transitions() == before + 1) == (match.outcome == machine::RuleMatch::Found));
            if (match.outcome != machine::RuleMatch::Found)
                break;
            const std::string_view rule = lines.line(match.line);
            check(search.state(match.line) == state);
            check(m.tape()[size_t(head)] == machine::fieldAt(rule, 7));
            const std::string_view next = machine::nextStateField(rule);
            if (!machine::isHaltingWord(next)) {
                const auto number = platform::tryStrToInt(next);
                check(threw == !number);
                check(m.curState() == (number ? *number : state));
            }
            if (threw)
                break;
        }
    } catch (const platform::Error &) {
    }
    return 0;
}
