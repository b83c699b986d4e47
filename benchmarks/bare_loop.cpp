// The yardstick for the runner: the plainest table-driven Turing machine loop
// in C++, on the same program file and start inscription. It knows nothing of
// the program's text rules beyond the fixed field positions, keeps a dense
// table per state, and prints only the number of transitions.
//
//   bare_loop FILE INSCRIPTION

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct Rule {
    unsigned char write = 0;
    signed char move = 0;
    bool halt = false;
    bool present = false;
    int next = 0;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bare_loop FILE INSCRIPTION\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::unordered_map<int, int> index;
    std::vector<Rule> table; // 256 rules per state
    std::vector<std::pair<std::string, int>> lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() < 13)
            continue;
        const int state = std::atoi(line.substr(0, 3).c_str());
        if (!index.count(state)) {
            index[state] = int(table.size() / 256);
            table.resize(table.size() + 256);
        }
        lines.emplace_back(line, state);
    }
    for (auto &[l, state] : lines) {
        Rule &r = table[size_t(index[state]) * 256 + (unsigned char)l[4]];
        if (r.present)
            continue;
        r.present = true;
        r.write = (unsigned char)l[6];
        r.move = l[8] == '<' ? -1 : l[8] == '>' ? 1 : 0;
        const std::string next = l.substr(10, 3);
        r.halt = next == "DUR";
        r.next = r.halt ? 0 : index.at(std::atoi(next.c_str()));
    }

    std::vector<unsigned char> tape(4096, '0');
    std::memcpy(tape.data(), argv[2], std::min<size_t>(std::strlen(argv[2]), 4096));
    int head = 0;
    const Rule *rules = table.data() + size_t(index.at(1)) * 256;
    unsigned long long steps = 0;
    for (;;) {
        const Rule &r = rules[tape[size_t(head)]];
        if (!r.present)
            break;
        tape[size_t(head)] = r.write;
        head += r.move;
        ++steps;
        if (r.halt || head < 0 || head >= 4096)
            break;
        rules = table.data() + size_t(r.next) * 256;
    }
    std::printf("%llu\n", steps);
    return 0;
}
