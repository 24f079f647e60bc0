#pragma once
// Position, rotation and scale of an object, local to its parent and in the world.
// 2D with depth: rotation is about the view axis in degrees (counter-clockwise), z orders drawing.

#include "platform/core/Math.h"

#include <cstdint>

namespace zv {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    Vec3 localPosition() const { return localPosition_; }
    float localRotation() const { return localRotation_; }
    Vec2 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; touch(); }
    void setLocalRotation(float degrees) { localRotation_ = degrees; touch(); }
    void setLocalScale(Vec2 s) { localScale_ = s; touch(); }

    // World space, through the parent chain.
    Vec3 position() const;
    float rotation() const;
    Vec2 lossyScale() const;
    void setPosition(Vec3 world);
    void setPosition(Vec2 world) { setPosition(Vec3{world, position().z}); }
    void setRotation(float worldDegrees);
    void translate(Vec3 delta) { setLocalPosition(localPosition_ + delta); }

    // A local point to world space, and back.
    Vec2 transformPoint(Vec2 local) const;
    Vec2 inverseTransformPoint(Vec2 world) const;

    // Bumped on every change here or in a parent; physics uses it to carry bodies along.
    uint32_t version() const;

    GameObject& gameObject() const { return owner_; }

private:
    struct Pose {
        Vec3 position;
        float rotation;
        Vec2 scale;
    };
    // Position, rotation and scale in the world, in one walk up the parents.
    Pose worldPose() const;
    static Vec2 apply(const Pose& pose, Vec2 local);
    void touch() { version_++; }

    GameObject& owner_;
    Vec3 localPosition_{};
    float localRotation_ = 0.0f;
    Vec2 localScale_{1.0f, 1.0f};
    uint32_t version_ = 0;
};

}  // namespace zv
