#pragma once
// The ball's wall watcher, on its deadly collider: after the first 0.1 s of flight (so that the wall
// beside its own cannon is passed) the first wall it enters bursts the ball.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zv {

class CannonBall;

class CannonBallCollider : public Component {
    ZV_COMPONENT(CannonBallCollider)
public:
    void load(FieldReader& r) override;
    void awake() override;
    void update() override;
    void onTriggerEnter(const Contact& contact) override;

    Ref<CannonBall> cannonball;
    // Seconds during which walls are ignored.
    float delayed = 0.1f;
};

}  // namespace zv
