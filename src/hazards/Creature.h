#pragma once
// What bats, dragons and floaters share: spikes that move on physics steps through their body (or their
// transform, without one), stand still while the run is paused, and burst on an object tagged
// "destroyer". Those that cross from wall to wall turn at a "border" through turnAway().

#include "hazards/Spikes.h"
#include "platform/core/Math.h"

#include <cstdint>

namespace zv {

class GameObject;
class Rigidbody2D;

class Creature : public Spikes {
public:
    void awake() override;
    void update() override;
    // Called by the creature's colliders with what they touched.
    void onCollide(const GameObject& other);

    float speed = 5.0f;

protected:
    // True when the creature moves on this physics step.
    bool moving() const { return !hasBurst() && !isRunPaused(); }
    void moveTo(Vec2 position);
    // One physics step of speed along x in direction (+1 or -1), from where the creature is.
    Vec2 stepAcross(int32_t direction) const;
    // A wall was touched; dir is the way away from it. Creatures that ignore walls keep the default.
    virtual void turnAway(int32_t dir) { (void)dir; }

private:
    Ref<Rigidbody2D> rigid_;
};

}  // namespace zv
