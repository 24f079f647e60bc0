#pragma once
// The six colours of a palette; the track, its shadows, accents and the background are drawn from them.

#include "platform/core/Math.h"

namespace zv {

struct ColorPalette {
    Color background;
    Color backgroundObjects;
    Color foreground;
    Color foregroundShadow;
    Color foregroundAccent;
    Color foregroundDetails;

    ColorPalette clone() const { return *this; }
    static ColorPalette lerp(const ColorPalette& a, const ColorPalette& b, float t);
};

}  // namespace zv
