#pragma once
// What onTriggerEnter and onCollisionEnter receive, seen from the side that receives it.
// The data is transient: do not keep the reference or its pointers past the call; take handles.

#include "platform/scene/GameObject.h"
#include "platform/core/Math.h"

#include <string_view>

namespace zv {

class Collider2D;
class Rigidbody2D;

struct Contact {
    // The other collider's object (never null during the call); its Rigidbody2D may be on a parent.
    GameObject* other = nullptr;
    Collider2D* otherCollider = nullptr;
    // The other collider's Rigidbody2D (on its object or a parent), or nullptr for a static collider.
    Rigidbody2D* otherRigidbody = nullptr;
    // This side's collider: the receiver's own, or a child's when the receiver holds its Rigidbody2D.
    Collider2D* thisCollider = nullptr;
    // World point: the solver's contact point for collisions; for triggers the centre of the overlap of
    // the two bounding boxes.
    Vec2 point;
    // Unit normal pointing from the other collider towards this one; zero for triggers.
    Vec2 normal;
    // Velocity of this side minus the other's when the contact began, in world units per second.
    Vec2 relativeVelocity;
    bool isTrigger = false;

    bool compareTag(std::string_view tag) const { return other && other->compareTag(tag); }
};

}  // namespace zv
