// VarnokLite, the reduced edition.

#include "varnoklite.h"

int main(int argc, char **argv)
{
    return app::runVarnokLite(argc, argv);
}
