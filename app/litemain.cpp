// VarnokLite, the reduced edition.

#include "editions.h"

int main(int argc, char **argv)
{
    return app::runVarnokLite(argc, argv);
}
