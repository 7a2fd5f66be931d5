#pragma once
// The program's pictures as drawn at build time from their SVG, at the sizes
// the window and the desktop ask for (resources/render_pictures.cpp makes the
// table): start-up shows them without drawing an SVG.

#include <QtGlobal>

namespace anketer {

struct PrerenderedPicture {
    const char *name;      // the SVG's name without ".svg"
    int side;              // a square of side x side pixels
    const quint32 *pixels; // premultiplied ARGB, row by row
};

extern const PrerenderedPicture prerenderedPictures[];
extern const int prerenderedPictureCount;

} // namespace anketer
