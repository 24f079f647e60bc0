#pragma once
// A short shimmer round the square as a paid continue brings it back: a light frame round the body that
// pulses a few times and is gone. Only seen: it has no collider and no say in the run's timing.

#include "platform/graphics/Drawable.h"

namespace zv {

class ShieldShimmer : public Drawable {
    ZV_COMPONENT(ShieldShimmer)
public:
    void load(FieldReader& r) override;
    void update() override;
    void draw(DrawList& list) override;

    // Starts the shimmer from its first pulse (again, if it is showing).
    void play();
    // Ends it at once (the square vanished).
    void stop() { elapsed_ = -1.0f; }
    bool isPlaying() const { return elapsed_ >= 0.0f; }
    // How strongly it shows now, 0..1: the pulses' brightness under a fade to nothing.
    float strength() const;

    // Its colour is the drawable's ("color"), its strength the pulses'.
    Vec2 size{2.9f, 2.9f};   // the frame's outside, in the body's units
    float thickness = 0.25f; // of each side
    float duration = 1.0f;   // seconds of game time
    int pulses = 3;

private:
    float elapsed_ = -1.0f;  // seconds since play(); negative while not playing
};

}  // namespace zv
