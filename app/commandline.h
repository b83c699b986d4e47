#pragma once
// The command line of the two editions, read before any window or display:
// --help and --version print and end the program, any other argument that
// starts with "-" is a usage error (exit status 2, on standard error), and
// "--" ends the options, so that `Varnok -- -file.vnk` opens -file.vnk.
// Varnok takes one program file; VarnokLite takes none. Qt's own options
// (-platform, -style, ...) are not taken: its environment variables
// (QT_QPA_PLATFORM, ...) do the same.

#include <QString>

#include <optional>

namespace app {

struct EditionArguments {
    // What the caller does: start the windows, or end with `status`.
    std::optional<int> status;
    // The program file to load at start (Varnok only), empty for none.
    QString file;
};

// `program` is "Varnok" or "VarnokLite". Help, version and usage errors
// are printed here, in the user's language as the command-line programs do.
EditionArguments readEditionArguments(const QString &program, int argc, char **argv);

} // namespace app
