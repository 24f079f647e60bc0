#pragma once
// The components of the pickups that act by themselves: a diamond pulled by the magnet, the magnet and
// the diamond-rush pickups that watch for the square, and the floating "+n" over a collected diamond.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/core/Math.h"

#include <optional>
#include <vector>

namespace zv {

class Drawable;

class Animation;

class DiamondPickupController : public Component {
    ZV_COMPONENT(DiamondPickupController)
public:
    void load(FieldReader& r) override;
    void update() override;

    std::optional<Vec3> attractorVector;
    float velocity = 8.0f;
    float acceleration = 20.0f;
};

class MagnetController : public Component {
    ZV_COMPONENT(MagnetController)
public:
    void onTriggerEnter(const Contact& contact) override;

private:
    bool taken_ = false;
};

class DiamondRushController : public Component {
    ZV_COMPONENT(DiamondRushController)
public:
    void onTriggerEnter(const Contact& contact) override;

private:
    bool taken_ = false;
};

// Rises and fades, then removes its object.
class FloatingText : public Component {
    ZV_COMPONENT(FloatingText)
public:
    void load(FieldReader& r) override;
    void update() override;

    float rise = 3.0f;      // units per second
    float lifetime = 0.8f;  // seconds

private:
    float age_ = 0;
    // Its texts and pictures, found on the first frame (they live and go with it).
    std::vector<Ref<Drawable>> drawables_;
    bool drawablesFound_ = false;
};

// Plays "collect" (or hides) and removes its object: what a taken pickup does.
void collectPickup(GameObject& pickup);

}  // namespace zv
