#pragma once
// Sizes of the layout: pixels at 96 dots per inch, scaled to the desktop.
// Qt already maps them through the device pixel ratio; a logical resolution
// above 96 dpi that Qt leaves unscaled is applied here.

#include <QFont>
#include <QRect>

namespace anketer {

double layoutScale();
int scaled(int pixels);
QRect scaledRect(int left, int top, int width, int height);

// "MS Sans Serif", or the nearest sans-serif face, at a pixel height of the layout.
QFont layoutFont(int pixelHeight, bool bold = false);

} // namespace anketer
