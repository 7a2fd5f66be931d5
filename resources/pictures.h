#pragma once
// The program's own pictures: the icon, the button pictures (each with a
// disabled look) and the About photo.

#include <QIcon>
#include <QPixmap>

namespace anketer {

// Button pictures by name: "new", "open", "save", "saveas", "about", "close",
// "back", "next", "add", "delete", "edit". The icon carries a normal and a
// disabled look.
QIcon buttonPicture(const char *name);
QIcon programIcon();
QPixmap aboutPhoto(); // 120 x 140

} // namespace anketer
