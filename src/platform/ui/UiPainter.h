#pragma once
// Interface geometry for one canvas: shapes, partial fills, outlines and textured quads, clipped to a
// rectangle (a scroll view's viewport) and tinted, added to the Gui list at the canvas's order.
// Canvas units, y down. Uses scratch buffers kept between frames, so drawing does not allocate once warm.

#include "platform/render/Gui.h"
#include "platform/core/Math.h"

#include <cstdint>

namespace zv {

class Texture;

enum class UiShape : uint8_t { Rect, RoundedRect, Circle };  // Circle: the ellipse inscribed in the rect

class UiPainter {
public:
    UiPainter(int order, const Gui::Rect& clip, Color tint) : order_(order), clip_(clip), tint_(tint) {}

    // The shape filling r (radius: the corners of a RoundedRect). A texture, when given, is stretched over r,
    // its part uv (0..1, top-left origin) showing.
    void fill(UiShape shape, const Gui::Rect& r, float radius, Color c, const Texture* texture = nullptr,
              const Gui::Rect& uv = {0, 0, 1, 1});
    // Only the part of that shape inside part (horizontal and vertical fills).
    void fillPart(UiShape shape, const Gui::Rect& r, float radius, Color c, const Texture* texture,
                  const Gui::Rect& uv, const Gui::Rect& part);
    // Only the sector swept from the direction originDegrees (0 right, 90 down) through amount (0..1) of
    // a turn, clockwise on screen or not (timers).
    void fillRadial(UiShape shape, const Gui::Rect& r, float radius, Color c, const Texture* texture,
                    const Gui::Rect& uv, float amount, float originDegrees, bool clockwise);
    // A band of the given width just inside the edge of the shape filling r.
    void outline(UiShape shape, const Gui::Rect& r, float radius, float width, Color c);

    const Gui::Rect& clip() const { return clip_; }
    Color tint() const { return tint_; }

private:
    Color tinted(Color c) const;
    void addPolygon(const Vec2* points, int count, const Gui::Rect& clip, Color c, const Gui::Rect& over,
                    const Gui::Rect& uv);
    void flush(const Texture* texture);

    int order_;
    Gui::Rect clip_;
    Color tint_;
};

}  // namespace zv
