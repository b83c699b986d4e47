#pragma once
// The start-up of VarnokLite: the application object, its one window and the
// event loop until the window closes. Kept apart from Varnok's start-up so
// that the reduced edition links nothing of the program document, the code
// window, the about box or printing. Without a display it ends with
// platform::NoDisplayStatus and a line on standard error.

namespace app {

int runVarnokLite(int argc, char **argv);

} // namespace app
