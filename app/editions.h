#pragma once
// The start-up of the two editions: the application object, the windows in
// their order, and the event loop until the main window closes. The
// programs' main functions, and the start-up benchmark, call these.

namespace app {

// Varnok: the main window, then the code window, then the about box; a
// first argument is a program file to load at start. Both editions end with
// platform::NoDisplayStatus and a line on standard error when there is no
// display to open on.
int runVarnok(int argc, char **argv);

// VarnokLite: its one window.
int runVarnokLite(int argc, char **argv);

} // namespace app
