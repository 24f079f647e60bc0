#pragma once
// Spikes on a brick: they kill the square that touches them unless it wears a helmet; then they burst.
// Also the base of every moving creature and of MovingSpikes, which share the burst.

#include "hazards/Explodable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zv {

class Animation;
class ParticleSystem;

class Spikes : public Component, public Explodable {
    ZV_COMPONENT(Spikes)
public:
    void load(FieldReader& r) override;
    // The base burst: the picture gives way to particles in the palette's foreground colour, the
    // colliders go off at once (a wreck never kills), and the object is removed 1.5 s later.
    void explode() override;
    // True once it has burst: a burst creature neither moves nor counts a near miss.
    bool hasBurst() const { return burst_; }

    ObjectHandle spriteGameObject;
    ObjectHandle particlesGameObject;
    Ref<ParticleSystem> destroyParticleSystem;

protected:
    void loadSpikes(FieldReader& r);
    // Holds the object's own animation (wings, pulses) while the run is paused or once burst.
    void holdAnimationWhilePaused();

private:
    bool burst_ = false;
    Ref<Animation> animation_;
    bool animationLooked_ = false;
};

}  // namespace zv
