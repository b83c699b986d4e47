// The yardstick for the runner: the plainest table-driven Turing machine loop
// in C++, on the same program file and start inscription. It knows nothing of
// the program's text rules beyond the fixed field positions, keeps a dense
// table per state of packed eight-byte rules, one per symbol the program or
// the inscription uses, holds those symbols' codes on its tape, takes one
// step at a time with the move as a predicted branch, and prints only the
// number of transitions.
//
//   bare_loop FILE INSCRIPTION

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct Rule {
    int next = 0; // where the next state's rules start
    unsigned char write = 0; // a code
    signed char move = 0;
    unsigned char flags = 0;
    unsigned char unused = 0;
};
static_assert(sizeof(Rule) == 8);
constexpr unsigned char kPresent = 1;
constexpr unsigned char kHalt = 2;

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bare_loop FILE INSCRIPTION\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<std::pair<std::string, int>> lines;
    std::unordered_map<int, int> index; // state to its number of order
    int code[256];
    std::fill(std::begin(code), std::end(code), -1);
    int symbols = 0;
    auto use = [&](unsigned char c) {
        if (code[c] < 0)
            code[c] = symbols++;
    };
    use('0');
    for (const char *c = argv[2]; *c; ++c)
        use((unsigned char)*c);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() < 13)
            continue;
        const int state = std::atoi(line.substr(0, 3).c_str());
        index.try_emplace(state, int(index.size()));
        use((unsigned char)line[4]);
        use((unsigned char)line[6]);
        lines.emplace_back(line, state);
    }
    std::vector<Rule> table(index.size() * size_t(symbols));
    for (auto &[l, state] : lines) {
        Rule &r = table[size_t(index[state]) * size_t(symbols) + size_t(code[(unsigned char)l[4]])];
        if (r.flags & kPresent)
            continue;
        r.flags = kPresent;
        r.write = (unsigned char)code[(unsigned char)l[6]];
        r.move = l[8] == '<' ? -1 : l[8] == '>' ? 1 : 0;
        const std::string next = l.substr(10, 3);
        if (next == "DUR")
            r.flags |= kHalt;
        else
            r.next = index.at(std::atoi(next.c_str())) * symbols;
    }

    std::vector<unsigned char> tape(4096, (unsigned char)code['0']);
    for (size_t i = 0; argv[2][i] && i < 4096; ++i)
        tape[i] = (unsigned char)code[(unsigned char)argv[2][i]];
    int head = 0;
    int state = index.at(1) * symbols;
    const Rule *rules = table.data();
    unsigned long long steps = 0;
    for (;;) {
        const Rule r = rules[state + tape[size_t(head)]];
        if (!(r.flags & kPresent))
            break;
        tape[size_t(head)] = r.write;
        // A branch, not an addition, so that the next cell is read on the
        // predicted move before the rule arrives (the empty statements keep
        // the compiler from turning it into arithmetic).
        if (r.move > 0) {
            ++head;
            __asm__ volatile("");
        } else if (r.move < 0) {
            --head;
            __asm__ volatile("");
        }
        ++steps;
        if ((r.flags & kHalt) || head < 0 || head >= 4096)
            break;
        state = r.next;
    }
    std::printf("%llu\n", steps);
    return 0;
}
