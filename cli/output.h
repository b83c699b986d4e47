#pragma once
// The checked output of a command-line program.
//
// Text goes out in UTF-8, one line at a time. A program's own bytes reach the
// output (tape cells, symbols, file names), so on a terminal the control
// characters are shown in caret notation (^[ for ESC) rather than sent; into
// a pipe or a file every character stays as it is.
//
// Standard output's error state is checked after every write, that is at
// every flush of its buffer: at the first failure (a full disk, a reader that
// has gone, with SIGPIPE ignored) the program says "Stream yazma hatası." on
// standard error and ends at once with exit status 2 (WriteFailed), so that
// it never runs on writing into nothing.

#include <QString>
#include <cstdio>

namespace cli {

// The exit status of output that could not be written (and of usage errors).
constexpr int WriteFailed = 2;

// A line as a terminal shows it: codes 0-31 as ^@ to ^_, 127 as ^?, and the
// C1 codes 128-159 as M-^@ to M-^_.
QString visible(const QString &line);

// Writes one line and a line break (made visible when `out` is a terminal).
// On standard output a failed write ends the program, as above.
void writeLine(FILE *out, const QString &line);
// Writes text of several lines, each ended by "\n", as writeLine does.
void writeText(FILE *out, const QString &text);

// Flushes standard output, so that what it holds comes before a message on
// standard error; a failure ends the program, as above.
void flushOutput();

// "NAME: " (the application's name) and the message on standard error.
void printError(const QString &message);

// Flushes standard output and returns `status`, or, when the output fell
// short, reports it and returns WriteFailed. The last call of main().
int finish(int status);

} // namespace cli
