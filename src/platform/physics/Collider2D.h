#pragma once
// Base of the 2D colliders: a convex shape in the object's local space, scaled, rotated and placed by
// its transform. The shape belongs to the nearest Rigidbody2D on the object or a parent (a compound
// body); without one it is a static collider with a static body of its own.
// While the component is disabled or its object inactive it has no shape in the world and no contacts.

#include "platform/scene/Component.h"
#include "platform/core/Math.h"

#include <cstdint>

class b2Body;
class b2Fixture;

namespace zv {

class PhysicsWorld;
class Rigidbody2D;

class Collider2D : public Component {
public:
    // Every collider on root and below it, inactive objects' too, switched on or off at once.
    static void setAllEnabled(GameObject& root, bool enabled);
    Collider2D();
    ~Collider2D() override;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // A trigger reports onTriggerEnter and takes no part in collisions.
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    // Centre of the shape in the object's local space (before scale).
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);

    // The Rigidbody2D this shape moves with, or nullptr for a static collider (or none in the world).
    Rigidbody2D* attachedRigidbody() const { return host_; }
    // True while the shape is in the world and can touch things.
    bool isTouchable() const;

    // Up to this many points in an outline.
    static constexpr int MAX_POINTS = 8;

protected:
    // Reads "offset", "isTrigger" and checks "enabled"; subclasses call it from load().
    void loadCollider(FieldReader& r);
    // The convex outline in the object's local space (before scale); returns the number of points.
    virtual int localOutline(Vec2 out[MAX_POINTS]) const = 0;
    // Subclasses call this when their shape changed.
    void shapeChanged();

private:
    friend class PhysicsWorld;
    friend class PhysicsTriggerPass;
    friend class Rigidbody2D;

    void join();
    // Brings the world in line with the component: adds, moves to another body, rebuilds or removes
    // the shape as needed; defers while the world is locked.
    void refresh();
    // forget: also drop the trigger pairs it was in (switched off, not just rebuilt).
    void removeShape(bool forget);
    // Before a step: follows transform changes (teleports an own static body, rebuilds a moved child).
    void sync();
    // The world is going away: drop every pointer into it.
    void worldGone();
    Rigidbody2D* findHost() const;
    // The outline in the frame of frame's body: frame's position and rotation, without its scale.
    int outlineIn(const GameObject& frame, Vec2 out[MAX_POINTS]) const;

    Vec2 offset_;
    bool isTrigger_ = false;

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;  // the host's body, or the own static one
    b2Fixture* fixture_ = nullptr;
    Rigidbody2D* host_ = nullptr;
    bool ownsBody_ = false;
    bool warnedShape_ = false;
    uint32_t serial_;  // names this collider in trigger pairs and pending contacts
    uint32_t syncedVersion_ = 0;
    Vec2 points_[MAX_POINTS];  // the outline in the body's frame, as built
    int pointCount_ = 0;
};

}  // namespace zv
