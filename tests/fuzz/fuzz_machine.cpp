// Program bytes through the loader's line splitting into a bounded run of the
// interpreter, in both editions, from an arbitrary start position and
// inscription. The run is taken twice, one Step at a time and through the
// fast loop, and the two must end alike.
//
// Input: byte 0 edition and flags, bytes 1-2 start position, byte 3 length of
// the inscription, then the inscription, then the program.

#include "machine/linesource.h"
#include "machine/machine.h"
#include "platform/errors.h"

#include <cstdint>
#include <cstdlib>

namespace {

class Host : public machine::MachineHost {
public:
    QString position;
    QByteArray inscription;
    machine::Machine *m = nullptr;
    QStringList messages;
    QString startPositionText() const override { return position; }
    QByteArray startInscription() const override { return inscription; }
    void appendMessage(const QString &line) override { messages << line; }
    void runStarted() override {}
    void machineStopped(const QString &) override {}
    void tapeChanged() override
    {
        if (m->headPos() < 0 || m->headPos() >= machine::TapeSize)
            std::abort();
    }
};

struct Outcome {
    QStringList messages;
    QString error;
    std::array<char, machine::TapeSize> tape;
    qint32 head, state;
    bool running;
    quint64 transitions;
};

constexpr int kMaxTransitions = 4000;

Outcome run(const QByteArray &program, const QString &position, const QByteArray &inscription, bool lite, bool fast)
{
    Host host;
    host.position = position;
    host.inscription = inscription;
    machine::TextLines lines(program);
    machine::Machine m(host, lines, lite ? machine::TapeEnds::Hold : machine::TapeEnds::Stop);
    host.m = &m;
    Outcome o;
    try {
        m.step();
        if (fast) {
            m.stepMany(kMaxTransitions);
        } else {
            for (int i = 0; i < kMaxTransitions && m.isRunning(); ++i)
                m.step();
        }
    } catch (const platform::Error &e) {
        o.error = e.message();
    }
    o.messages = host.messages;
    o.tape = m.tape();
    o.head = m.headPos();
    o.state = m.curState();
    o.running = m.isRunning();
    o.transitions = m.transitions();
    return o;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    const bool lite = data[0] & 1;
    // Mostly positions on the tape, sometimes off it or not a number at all.
    QString position = QString::number(int(data[1] | (data[2] << 8)) - ((data[0] & 2) ? 0 : 30000) * ((data[0] >> 2) & 1));
    if (data[0] & 8)
        position = QString::number((data[1] | (data[2] << 8)) % 4096);
    if ((data[0] & 0x30) == 0x30)
        position = QStringLiteral("x") + position;
    size_t n = std::min<size_t>(data[3], size - 4);
    const QByteArray inscription(reinterpret_cast<const char *>(data) + 4, qsizetype(n));
    const QByteArray program(reinterpret_cast<const char *>(data) + 4 + n, qsizetype(size - 4 - n));

    const Outcome slow = run(program, position, inscription, lite, false);
    const Outcome fast = run(program, position, inscription, lite, true);
    if (slow.messages != fast.messages || slow.error != fast.error || slow.tape != fast.tape || slow.head != fast.head ||
        slow.state != fast.state || slow.running != fast.running || slow.transitions != fast.transitions)
        std::abort();
    if (slow.head < 0 || slow.head >= machine::TapeSize)
        std::abort();
    return 0;
}
