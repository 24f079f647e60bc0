/*
 * Works out world values from local ones by walking up the parents on every call; nothing is
 * cached, so a moved parent shows at once in its children. The world setters go the other way,
 * turning the value into a local one and storing it through the local setters, which also bump the
 * version.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/GameObject.h"

namespace zv {

namespace {
const Transform* parentOf(const Transform& t) {
    GameObject* p = t.gameObject().parent();
    return p ? &p->transform() : nullptr;
}
}  // namespace

Transform::Pose Transform::worldPose() const {
    const Transform* p = parentOf(*this);
    if (!p) return {localPosition_, localRotation_, localScale_};
    Pose parent = p->worldPose();
    // The parent's scale and rotation affect x and y only; depth is just added.
    return {{apply(parent, localPosition_.xy()), parent.position.z + localPosition_.z},
            parent.rotation + localRotation_,
            {parent.scale.x * localScale_.x, parent.scale.y * localScale_.y}};
}

Vec2 Transform::apply(const Pose& pose, Vec2 local) {
    Vec2 scaled{local.x * pose.scale.x, local.y * pose.scale.y};
    return pose.position.xy() + scaled.rotated(pose.rotation);
}

Vec3 Transform::position() const { return worldPose().position; }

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
    Pose parent = p->worldPose();
    // Undoes apply() in reverse order. With the parent at (10, 0), turned 90 degrees and scaled by
    // 2, world (10, 4) becomes (0, 4), then (4, 0), then local (2, 0). An axis with zero scale
    // gives 0 instead of dividing by it.
    Vec2 d = (world.xy() - parent.position.xy()).rotated(-parent.rotation);
    Vec2 local{parent.scale.x != 0 ? d.x / parent.scale.x : 0.0f, parent.scale.y != 0 ? d.y / parent.scale.y : 0.0f};
    setLocalPosition({local, world.z - parent.position.z});
}

void Transform::setRotation(float worldDegrees) {
    const Transform* p = parentOf(*this);
    setLocalRotation(p ? worldDegrees - p->rotation() : worldDegrees);
}

Vec2 Transform::transformPoint(Vec2 local) const { return apply(worldPose(), local); }

Vec2 Transform::inverseTransformPoint(Vec2 world) const {
    Pose pose = worldPose();
    Vec2 d = (world - pose.position.xy()).rotated(-pose.rotation);
    return {pose.scale.x != 0 ? d.x / pose.scale.x : 0.0f, pose.scale.y != 0 ? d.y / pose.scale.y : 0.0f};
}

uint32_t Transform::version() const {
    const Transform* p = parentOf(*this);
    // Wraps around, so compare it for equality, not order. The factor keeps a parent's step
    // distinct from a step here.
    return p ? version_ + p->version() * 2654435761u : version_;
}

}  // namespace zv
