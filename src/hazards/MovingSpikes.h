#pragma once
// Spikes that retract when the square arrives on the line directly below them, so the track treats
// their brick as harmless. The "moving_spikes_hide" clip ends by calling onHidden().

#include "hazards/Spikes.h"

#include <cstdint>

namespace zv {

class Animation;

class MovingSpikes : public Spikes {
    ZV_COMPONENT(MovingSpikes)
public:
    void load(FieldReader& r) override;
    void awake() override;
    void update() override;
    void explode() override;

    void setLineNumber(int32_t n) { lineNumber = n; }
    // Removes the object; the end of the hide animation calls it.
    void onHidden();

    Ref<Animation> anim;
    int32_t lineNumber = 0;
    bool isHidden = false;
};

}  // namespace zv
