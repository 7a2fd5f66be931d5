#include "pictures.h"

#include "resources.h"

// Temporary stand-ins until the drawn pictures land.
namespace anketer {

QIcon buttonPicture(const char *)
{
    initResources();
    return {};
}

QIcon programIcon()
{
    initResources();
    return {};
}

QPixmap aboutPhoto()
{
    initResources();
    return QPixmap(120, 140);
}

} // namespace anketer
