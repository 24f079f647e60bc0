#pragma once
// A bat of a small flock flying a figure-eight across the passage's whole width, half a unit below its
// line. It moves on physics steps and stands still while the run is paused. Walls mean nothing to it; a
// destroyer makes it burst. It counts no near misses.

#include "hazards/Spikes.h"
#include "platform/Math.h"

namespace zv {

class GameObject;
class Rigidbody2D;

class Bat : public Spikes {
    ZV_COMPONENT(Bat)
public:
    void load(FieldReader& r) override;
    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void explode() override;

    // Half the path's width and the phase on it (radians); the generator places each bat with it.
    void setRangeX(float range, float phase);
    // Bursts on an object tagged "destroyer".
    void onCollide(const GameObject& other);
    // Where the path puts the bat at phase t, relative to its base.
    Vec2 offsetAt(float phase) const;

    float speed = 8.0f;
    float rangeX = 10.0f;
    float rangeY = 2.0f;
    Vec3 basePosition;
    float t = 0;
    bool isDestroyed = false;

private:
    Ref<Rigidbody2D> rigid_;
};

}  // namespace zv
