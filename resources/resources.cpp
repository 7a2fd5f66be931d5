#include "resources.h"

#include <QtGlobal>

static void initAnketerResources()
{
#if __has_include("qrc_pictures.cpp")
#endif
}

namespace anketer {
void initResources()
{
    initAnketerResources();
}
} // namespace anketer
