#include "resources/resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initAnketerResources()
{
    Q_INIT_RESOURCE(pictures);
}

namespace anketer {
void initResources()
{
    // Registering twice is harmless, but once is enough.
    static const bool registered = (initAnketerResources(), true);
    Q_UNUSED(registered);
}
} // namespace anketer
