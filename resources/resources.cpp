/*
 * Registers the compiled-in artwork once; the registering function is global because
 * Q_INIT_RESOURCE cannot be used inside a namespace.
 */
#include "resources.h"

#include <QtGlobal>

static void registerVarnokResources()
{
    Q_INIT_RESOURCE(varnok);
}

namespace resources {

void init()
{
    static const bool once = (registerVarnokResources(), true);
    Q_UNUSED(once);
}

} // namespace resources
