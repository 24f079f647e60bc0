#pragma once
// A spiked ball rolling from wall to wall across its line. It moves on physics steps and stands still
// while the run is paused. Its deadly collider carries the tag "floater"; the collider on its own object
// is the near-miss zone. The shadow is optional.

#include "hazards/Spikes.h"

#include <cstdint>

namespace zv {

class GameObject;
class ParticleSystem;
class Rigidbody2D;

class Floater : public Spikes {
    ZV_COMPONENT(Floater)
public:
    void load(FieldReader& r) override;
    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onTriggerEnter(const Contact& contact) override;
    // The base burst with its ring of particles in the palette's colour; the shadow goes too.
    void explode() override;

    // A wall ("border") turns it away from the wall; a "destroyer" makes it burst.
    void onCollide(const GameObject& other);

    ObjectHandle shadow;
    Ref<ParticleSystem> circleParticleSystem;
    int32_t direction = 1;
    float speed = 5.0f;
    bool isDestroyed = false;

private:
    Ref<Rigidbody2D> rigid_;
};

}  // namespace zv
