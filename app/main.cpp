// Varnok, the full edition.

#include "varnok.h"

int main(int argc, char **argv)
{
    return app::runVarnok(argc, argv);
}
