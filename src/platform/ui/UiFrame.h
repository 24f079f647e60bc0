#pragma once
// Where a rectangle of the interface lies: its rect in its parent's content space (what its children lay
// out in) and the map from that space onto the canvas (scales about pivots, scroll offsets).
// Canvas units, origin top-left, y down.

#include "platform/render/Gui.h"
#include "platform/core/Math.h"

#include <algorithm>

namespace zv {

struct UiFrame {
    Gui::Rect local;
    // content space -> canvas: p' = offset + scale * p, per axis
    Vec2 scale{1, 1};
    Vec2 offset{};

    Vec2 toCanvas(Vec2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
    // The rect on the canvas (a negative scale flips it; the result always has w, h >= 0).
    Gui::Rect rect() const {
        Vec2 a = toCanvas({local.x, local.y}), b = toCanvas({local.x + local.w, local.y + local.h});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    // This frame with its content scaled by s about the point p (content space).
    UiFrame scaledAbout(Vec2 p, Vec2 s) const {
        UiFrame f = *this;
        f.offset = {offset.x + scale.x * p.x * (1 - s.x), offset.y + scale.y * p.y * (1 - s.y)};
        f.scale = {scale.x * s.x, scale.y * s.y};
        return f;
    }
    // This frame with its content moved by d (content space).
    UiFrame translated(Vec2 d) const {
        UiFrame f = *this;
        f.offset = {offset.x + scale.x * d.x, offset.y + scale.y * d.y};
        return f;
    }
};

// The overlap of two rects; w or h is 0 when they do not overlap.
inline Gui::Rect intersect(const Gui::Rect& a, const Gui::Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace zv
