/*
 * Keeps a scroll offset that is moved by a drag, by direct calls or by its own motion in update.
 * During a drag dragRaw_ follows the pointer without limits and offset_ is its stretched form;
 * afterwards update either springs offset_ back to an end or lets it coast. The limits depend on
 * the lengths given to setExtents, directly or through measure, and until then the largest offset
 * is 0.
 */
#include "platform/ui/UiScrollView.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiRect.h"

namespace zv {

ZV_REGISTER_COMPONENT(UiScrollView)

namespace {
// How far past an end a drag of `over` shows: less and less as it goes (view: the viewport's height).
float rubber(float over, float view) { return (1 - 1 / (over * 0.55f / view + 1)) * view; }
// The inverse of rubber: with a view of 1000, an overshoot of 1000 shows as about 355, and 355
// leads back to about 1000. The cap at 0.99 keeps the divisor above zero.
float unrubber(float shown, float view) {
    float f = std::min(shown / view, 0.99f);
    return (1 / (1 - f) - 1) * view / 0.55f;
}
}  // namespace

void UiScrollView::load(FieldReader& r) {
    r.readEnum("movement", movement, {{"elastic", Movement::Elastic}, {"clamped", Movement::Clamped}});
    r.readEnum("axis", axis, {{"vertical", Axis::Vertical}, {"horizontal", Axis::Horizontal}});
    r.read("wheelStep", wheelStep);
    r.read("elasticity", elasticity);
    if (elasticity <= 0) {
        r.error("elasticity", "a number of seconds above 0");
        elasticity = 0.1f;
    }
    r.read("inertia", inertia);
    r.read("decelerationRate", decelerationRate);
    r.readAtLeast("endPadding", endPadding, 0);
    // A rate of 1 would let a flick run on without slowing.
    if (decelerationRate < 0 || decelerationRate >= 1) {
        r.error("decelerationRate", "a number from 0 to below 1");
        decelerationRate = 0.135f;
    }
}

float UiScrollView::maxOffset() const { return std::max(0.0f, contentHeight_ - viewHeight_); }
float UiScrollView::clampOffset(float o) const { return std::clamp(o, 0.0f, maxOffset()); }

float UiScrollView::stretched(float raw) const {
    // The viewport length is a divisor in rubber, so an unmeasured view takes the plain clamp.
    if (movement == Movement::Clamped || viewHeight_ <= 0) return clampOffset(raw);
    if (raw < 0) return -rubber(-raw, viewHeight_);
    if (raw > maxOffset()) return maxOffset() + rubber(raw - maxOffset(), viewHeight_);
    return raw;
}

float UiScrollView::unstretched(float shown) const {
    if (movement == Movement::Clamped || viewHeight_ <= 0) return shown;
    if (shown < 0) return -unrubber(-shown, viewHeight_);
    if (shown > maxOffset()) return maxOffset() + unrubber(shown - maxOffset(), viewHeight_);
    return shown;
}

void UiScrollView::setScrollOffset(float offset) {
    offset_ = clampOffset(offset);
    velocity_ = springVelocity_ = 0;
    // Without this the next dragBy would continue from the old raw offset and undo the jump.
    if (dragging_) dragRaw_ = offset_;
}

void UiScrollView::beginDrag() {
    dragging_ = true;
    // A drag may begin while the content is still past an end, so the raw offset is worked back
    // from what shows and the content does not jump.
    dragRaw_ = unstretched(offset_);
    velocity_ = springVelocity_ = 0;
}

void UiScrollView::dragBy(float d) {
    if (!dragging_) return;
    // Moving the pointer down or right lowers the offset. At scale 2, 30 canvas units are 15 of
    // the view's own.
    float delta = -d / (scale_ != 0 ? scale_ : 1.0f);
    dragRaw_ += delta;
    offset_ = stretched(dragRaw_);
    float dt = Time::deltaTime();
    // Blends in this frame's speed, with a weight of 0.2 at dt 0.02, so a pointer that rests
    // before release lets the flick speed die away.
    if (dt > 0) velocity_ = lerp(velocity_, delta / dt, std::min(1.0f, dt * 10));
}

void UiScrollView::endDrag() {
    dragging_ = false;
    if (!inertia) velocity_ = 0;
}

void UiScrollView::update() {
    if (dragging_) return;
    float dt = Time::deltaTime();
    if (dt <= 0) return;
    float target = clampOffset(offset_);
    if (offset_ != target) {
        if (movement == Movement::Clamped) {
            offset_ = target;
            velocity_ = springVelocity_ = 0;
            return;
        }
        // A flick that runs past an end carries into the spring.
        if (velocity_ != 0) springVelocity_ = velocity_;
        // Cleared so that the flick seeds the spring once; later frames go on with the spring's
        // own speed.
        velocity_ = 0;
        offset_ = smoothDamp(offset_, target, springVelocity_, elasticity, dt);
        // Ends the spring's long tail once it is within half a unit.
        if (std::abs(offset_ - target) < 0.5f) offset_ = target, springVelocity_ = 0;
        return;
    }
    springVelocity_ = 0;
    if (std::abs(velocity_) < 1) {
        velocity_ = 0;
        return;
    }
    offset_ += velocity_ * dt;
    // Raising the rate to dt makes the slowing independent of frame rate: at 0.135, a speed of
    // 1000 is 135 after one second.
    velocity_ *= std::pow(decelerationRate, dt);
    // An elastic view may run past the end here, and the next update hands it to the spring.
    if (movement == Movement::Clamped && offset_ != clampOffset(offset_)) {
        offset_ = clampOffset(offset_);
        velocity_ = 0;
    }
}

void UiScrollView::setExtents(float viewHeight, float contentHeight, const Gui::Rect& viewport, float scale) {
    viewHeight_ = viewHeight;
    contentHeight_ = contentHeight + endPadding;
    viewport_ = viewport;
    scale_ = scale;
}

void UiScrollView::reveal(const Gui::Rect& r) {
    const float length = horizontal() ? viewport_.w : viewport_.h;
    if (length <= 0 || scale_ == 0) return;
    const float start = horizontal() ? r.x : r.y, size = horizontal() ? r.w : r.h;
    const float vStart = horizontal() ? viewport_.x : viewport_.y, vEnd = vStart + length;
    float o = offset_;
    // An item longer than the viewport is aligned at its start. Otherwise, with a viewport from
    // 100 to 400 and an item ending at 440, the offset grows by 40 at scale 1.
    if (start < vStart || size > length) o -= (vStart - start) / scale_;
    else if (start + size > vEnd) o += (start + size - vEnd) / scale_;
    setScrollOffset(o);
}

void UiScrollView::measure() {
    const UiRect* rect = gameObject().getComponent<UiRect>();
    if (!rect) return;
    const UiFrame f = rect->frame();
    const float origin = horizontal() ? f.local.x : f.local.y;
    // Starting at the origin gives a view without children a content length of 0.
    float end = origin;
    for (const GameObject* child : gameObject().children()) {
        if (child->isRemoved() || !child->activeSelf()) continue;
        if (const UiRect* c = child->getComponent<UiRect>()) {
            // f carries no shift from this view's own offset, so the measured length does not
            // change as it scrolls.
            const Gui::Rect r = c->layoutIn(f).local;
            end = std::max(end, horizontal() ? r.x + r.w : r.y + r.h);
        }
    }
    setExtents(horizontal() ? f.local.w : f.local.h, end - origin, f.rect(),
               std::abs(horizontal() ? f.scale.x : f.scale.y));
}

// Uses the last measured viewport length: with 400, a point at 900 asks for offset 700.
void UiScrollView::centerOn(float along) { setScrollOffset(along - viewHeight_ * 0.5f); }

}  // namespace zv
