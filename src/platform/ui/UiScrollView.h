#pragma once
// A scroll view, vertical or horizontal: its UiRect is the viewport, which clips what is drawn below
// it, and its children (the content) move up (left) by the scroll offset. The content's length is how
// far the lowest (rightmost) child reaches past the viewport's top (left) edge. Dragged by the pointer
// along its axis (past UiSystem::DRAG_THRESHOLD, taking the drag from any button pressed in it) and
// scrolled by the wheel over it (a horizontal one takes the wheel's turns as moves to the right).
//
// Offsets are in the viewport's own units (canvas units unless scaled), 0 at the top (left). Below,
// "height" is the length along the axis.

#include "platform/scene/Component.h"
#include "platform/render/Gui.h"
#include "platform/core/Math.h"

#include <cstdint>

namespace zv {

class UiScrollView : public Component {
    ZV_COMPONENT(UiScrollView)
public:
    // Elastic: dragged past the ends it stretches and springs back; Clamped: it stops there.
    enum class Movement : uint8_t { Elastic, Clamped };
    enum class Axis : uint8_t { Vertical, Horizontal };
    Movement movement = Movement::Elastic;
    Axis axis = Axis::Vertical;
    float wheelStep = 120;        // per wheel notch
    float elasticity = 0.1f;      // seconds to spring back
    bool inertia = true;          // keeps moving after a flick
    float decelerationRate = 0.135f;  // of the flick's speed left after a second
    float endPadding = 0;         // room after the last child, so that it does not end flush with the edge

    // Fields: movement ("elastic" or "clamped"), axis ("vertical" or "horizontal"), wheelStep, elasticity,
    // inertia, decelerationRate, endPadding.
    void load(FieldReader& r) override;
    void update() override;

    float scrollOffset() const { return offset_; }
    // The largest offset at rest: content height minus viewport height, as of the last drawing.
    float maxOffset() const;
    // Sets the offset, clamped to 0..maxOffset, and stops any motion.
    void setScrollOffset(float offset);
    void scrollBy(float delta) { setScrollOffset(offset_ + delta); }
    float contentHeight() const { return contentHeight_; }
    float viewportHeight() const { return viewHeight_; }
    bool isDragging() const { return dragging_; }
    bool horizontal() const { return axis == Axis::Horizontal; }
    // Measures the viewport and the content as laid out now, without waiting for the next drawing: for a
    // caller that has just built or moved the content and scrolls it in the same frame.
    void measure();
    // Scrolls so that the content point at `along` (content units from its start, on the axis) sits at
    // the middle of the viewport, as far as the ends allow.
    void centerOn(float along);

    // --- UiSystem and UiCanvas side ---
    void beginDrag();
    // The pointer moved by d canvas units along the axis this frame (0 too: the flick speed decays).
    void dragBy(float d);
    void endDrag();
    // What the last drawing measured (lengths on the axis); viewport is on the canvas, scale is canvas
    // units per own unit.
    void setExtents(float viewHeight, float contentHeight, const Gui::Rect& viewport, float scale);
    // The pointer's or a rect's coordinate along the axis.
    float along(Vec2 p) const { return horizontal() ? p.x : p.y; }
    // The content's move for an offset: (0, -offset) or (-offset, 0).
    Vec2 contentShift() const { return horizontal() ? Vec2{-offset_, 0} : Vec2{0, -offset_}; }
    // Scrolls the least that shows the canvas rect r inside the viewport.
    void reveal(const Gui::Rect& r);

private:
    float clampOffset(float o) const;
    float stretched(float raw) const;
    float unstretched(float shown) const;

    float offset_ = 0;
    float dragRaw_ = 0;  // the offset the drag asks for, before stretching
    float velocity_ = 0;
    float springVelocity_ = 0;
    bool dragging_ = false;
    float viewHeight_ = 0, contentHeight_ = 0;
    Gui::Rect viewport_;
    float scale_ = 1;
};

}  // namespace zv
