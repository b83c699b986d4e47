// The full edition as it starts, for the start-up benchmark; shown_probe.cpp
// ends it once its window is shown.

#include "app/varnok.h"

int main(int argc, char **argv)
{
    return app::runVarnok(argc, argv);
}
