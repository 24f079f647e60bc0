/*
 * Blends two palettes colour by colour with the same t. The results are listed in the order in
 * which the struct declares its six colours.
 */
#include "run/ColorPalette.h"

namespace zv {

ColorPalette ColorPalette::lerp(const ColorPalette& a, const ColorPalette& b, float t) {
    return {Color::lerp(a.background, b.background, t),
            Color::lerp(a.backgroundObjects, b.backgroundObjects, t),
            Color::lerp(a.foreground, b.foreground, t),
            Color::lerp(a.foregroundShadow, b.foregroundShadow, t),
            Color::lerp(a.foregroundAccent, b.foregroundAccent, t),
            Color::lerp(a.foregroundDetails, b.foregroundDetails, t)};
}

}  // namespace zv
