#pragma once
// A bat of a small flock flying a figure-eight across the passage's whole width, half a unit below its
// line. Walls mean nothing to it. It counts no near misses.

#include "hazards/Creature.h"
#include "platform/core/Math.h"

namespace zv {

class Bat : public Creature {
    ZV_COMPONENT(Bat)
public:
    Bat() { speed = 8.0f; }
    void load(FieldReader& r) override;
    void start() override;
    void fixedUpdate() override;

    // Half the path's width and the phase on it (radians); the generator places each bat with it.
    void setRangeX(float range, float phase);
    // Where the path puts the bat at phase t, relative to its base.
    Vec2 offsetAt(float phase) const;

    float rangeX = 10.0f;
    float rangeY = 2.0f;
    Vec3 basePosition;
    float t = 0;
};

}  // namespace zv
