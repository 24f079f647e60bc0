#pragma once
// A ball fired across the track. It flies on physics steps (a pause does not stop it) until a wall, the
// square or a blast bursts it. Its deadly collider carries the tag "cannonball"; the collider on its own
// object is the near-miss zone. A ball that leaves the track altogether is removed.

#include "hazards/Explodable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <cstdint>

namespace zv {

class Animator;
class BoxCollider2D;
class GameObject;
class Rigidbody2D;

class CannonBall : public Component, public Explodable {
    ZV_COMPONENT(CannonBall)
public:
    void load(FieldReader& r) override;
    void awake() override;
    void fixedUpdate() override;
    void onTriggerEnter(const Contact& contact) override;

    // +1 flies towards +x, -1 towards -x; mirrors the ball to face its way.
    void setDirection(int32_t dir);
    // Bursts the ball on a wall (an object tagged "border"); nothing once burst.
    void onCollide(const GameObject& other);
    // Bursts: colliders off at once, the "explode" animation and sound, removed 0.5 s later. Once only.
    void explode() override;

    float speed = 12.0f;
    bool isDestroyed = false;
    int32_t direction = 1;
    Ref<Animator> animator;
    Ref<BoxCollider2D> boxCollider;
    // Beyond this distance from the track's middle there is no wall left to meet: the ball goes.
    float removeBeyondX = 40.0f;

private:
    Ref<Rigidbody2D> rigid_;
};

}  // namespace zv
