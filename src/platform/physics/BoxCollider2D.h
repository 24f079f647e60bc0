#pragma once
// A box collider: size and offset in the object's local space, scaled by its transform.

#include "platform/physics/Collider2D.h"

namespace zv {

class BoxCollider2D : public Collider2D {
    ZV_COMPONENT(BoxCollider2D)

public:
    // Template fields: "size": [w, h], "offset": [x, y], "isTrigger": bool, "enabled": bool.
    void load(FieldReader& r) override;

    Vec2 size() const { return size_; }
    // Width and height before scale; both must be positive (others are refused with a warning).
    void setSize(Vec2 size);

protected:
    int localOutline(Vec2 out[MAX_POINTS]) const override;

private:
    Vec2 size_{1.0f, 1.0f};
};

}  // namespace zv
