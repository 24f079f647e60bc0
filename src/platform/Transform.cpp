/*
 * Works out world position, rotation and scale from local values by asking the parent, which asks
 * its own, up to the root. Nothing is cached here, so each read walks the whole chain, and the
 * setters turn world values back into local ones.
 */
#include "platform/Transform.h"

#include "platform/GameObject.h"

namespace zv {

namespace {
const Transform* parentOf(const Transform& t) {
    GameObject* p = t.gameObject().parent();
    return p ? &p->transform() : nullptr;
}
}  // namespace

Vec3 Transform::position() const {
    const Transform* p = parentOf(*this);
    if (!p) return localPosition_;
    Vec2 world = p->transformPoint(localPosition_.xy());
    // With an unrotated parent at (10, 5) and scale 2, local (3, 1) lands at (16, 7); z is only
    // added, never scaled.
    return {world, p->position().z + localPosition_.z};
}

float Transform::rotation() const {
    const Transform* p = parentOf(*this);
    return p ? p->rotation() + localRotation_ : localRotation_;
}

Vec2 Transform::lossyScale() const {
    const Transform* p = parentOf(*this);
    if (!p) return localScale_;
    Vec2 ps = p->lossyScale();
    return {ps.x * localScale_.x, ps.y * localScale_.y};
}

void Transform::setPosition(Vec3 world) {
    const Transform* p = parentOf(*this);
    if (!p) {
        setLocalPosition(world);
        return;
    }
    Vec2 local = p->inverseTransformPoint(world.xy());
    setLocalPosition({local, world.z - p->position().z});
}

void Transform::setRotation(float worldDegrees) {
    const Transform* p = parentOf(*this);
    setLocalRotation(p ? worldDegrees - p->rotation() : worldDegrees);
}

Vec2 Transform::transformPoint(Vec2 local) const {
    Vec2 s = lossyScale();
    Vec2 scaled{local.x * s.x, local.y * s.y};
    return position().xy() + scaled.rotated(rotation());
}

Vec2 Transform::inverseTransformPoint(Vec2 world) const {
    Vec2 s = lossyScale();
    Vec2 d = (world - position().xy()).rotated(-rotation());
    // A zero scale has no inverse, so that axis gives 0 rather than a division by zero.
    return {s.x != 0 ? d.x / s.x : 0.0f, s.y != 0 ? d.y / s.y : 0.0f};
}

uint32_t Transform::version() const {
    const Transform* p = parentOf(*this);
    // The factor keeps own and parent changes apart: 5 with parent 1 differs from 6 with parent 0.
    // The sum may wrap, so compare for equality only.
    return p ? version_ + p->version() * 2654435761u : version_;
}

}  // namespace zv
