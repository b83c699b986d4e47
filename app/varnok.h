#pragma once
// The start-up of Varnok: the application object, the main window, the code
// window and the about box in their order, and the event loop until the main
// window closes. The program's main function and the start-up benchmark call
// it, so that the benchmark runs exactly the program's code. A first
// argument is a program file to load at start. Without a display it ends
// with platform::NoDisplayStatus and a line on standard error.

namespace app {

int runVarnok(int argc, char **argv);

} // namespace app
