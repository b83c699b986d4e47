// Varnok, the full edition.

#include "editions.h"

int main(int argc, char **argv)
{
    return app::runVarnok(argc, argv);
}
