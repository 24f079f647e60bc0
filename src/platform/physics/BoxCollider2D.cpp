/*
 * Supplies a rectangle as four corners, which Collider2D scales, places and builds into the shape.
 */
#include "platform/physics/BoxCollider2D.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Log.h"

namespace zv {

ZV_REGISTER_COMPONENT(BoxCollider2D)

void BoxCollider2D::load(FieldReader& r) {
    loadCollider(r);
    // Read into a copy, so a refused value leaves size_ as it was.
    Vec2 size = size_;
    r.read("size", size);
    if (size.x > 0.0f && size.y > 0.0f) size_ = size;
    else r.error("size", "[w, h] with both positive");
}

void BoxCollider2D::setSize(Vec2 size) {
    // Written as a negation so that NaN is refused too.
    if (!(size.x > 0.0f && size.y > 0.0f)) {
        Log::warn("BoxCollider2D on '{}': size ({}, {}) refused, both must be positive", gameObject().name(), size.x,
                  size.y);
        return;
    }
    size_ = size;
    shapeChanged();
}

int BoxCollider2D::localOutline(Vec2 out[MAX_POINTS]) const {
    // Size (2, 1) with offset (0.5, 0) gives corners from (-0.5, -0.5) to (1.5, 0.5).
    Vec2 h = size_ * 0.5f;
    Vec2 o = offset();
    out[0] = {o.x - h.x, o.y - h.y};
    out[1] = {o.x + h.x, o.y - h.y};
    out[2] = {o.x + h.x, o.y + h.y};
    out[3] = {o.x - h.x, o.y + h.y};
    return 4;
}

}  // namespace zv
