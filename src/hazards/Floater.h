#pragma once
// A spiked ball rolling from wall to wall across its line. Its deadly collider carries the tag
// "floater"; the collider on its own object is the near-miss zone. The shadow is optional.

#include "hazards/Creature.h"

#include <cstdint>

namespace zv {

class ParticleSystem;

class Floater : public Creature {
    ZV_COMPONENT(Floater)
public:
    void load(FieldReader& r) override;
    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(const Contact& contact) override;
    // The base burst with its ring of particles in the palette's colour; the shadow goes too.
    void explode() override;

    ObjectHandle shadow;
    Ref<ParticleSystem> circleParticleSystem;
    int32_t direction = 1;

protected:
    void turnAway(int32_t dir) override { direction = dir; }
};

}  // namespace zv
