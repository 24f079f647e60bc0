#pragma once
// A vertical scroll view: its UiRect is the viewport, which clips what is drawn below it, and its
// children (the content) move up by the scroll offset. The content's height is how far the lowest
// child reaches below the viewport's top. Dragged by the pointer (past UiSystem::DRAG_THRESHOLD, taking
// the drag from any button pressed in it) and scrolled by the wheel over it.
//
// Offsets are in the viewport's own units (canvas units unless scaled), 0 at the top.

#include "platform/scene/Component.h"
#include "platform/render/Gui.h"

#include <cstdint>

namespace zv {

class UiScrollView : public Component {
    ZV_COMPONENT(UiScrollView)
public:
    // Elastic: dragged past the ends it stretches and springs back; Clamped: it stops there.
    enum class Movement : uint8_t { Elastic, Clamped };
    Movement movement = Movement::Elastic;
    float wheelStep = 120;        // per wheel notch
    float elasticity = 0.1f;      // seconds to spring back
    bool inertia = true;          // keeps moving after a flick
    float decelerationRate = 0.135f;  // of the flick's speed left after a second

    // Fields: movement ("elastic" or "clamped"), wheelStep, elasticity, inertia, decelerationRate.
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

    // --- UiSystem and UiCanvas side ---
    void beginDrag();
    // The pointer moved by dy canvas units this frame (0 too: the flick speed decays).
    void dragBy(float dy);
    void endDrag();
    // What the last drawing measured; viewport is on the canvas, scale is canvas units per own unit.
    void setExtents(float viewHeight, float contentHeight, const Gui::Rect& viewport, float scale);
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
