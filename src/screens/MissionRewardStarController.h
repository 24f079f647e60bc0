#pragma once
// One reward star of a claim: it waits its turn, flies from where it sat in the slot to the slot's
// centre, pauses there as it fires, then pulls back and shoots into the level bar, where it lands and
// goes. It flies on a layer over the whole missions screen (canvas units), so that it passes over the
// slots and the bar alike.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Signal.h"

namespace zv {

class MissionRewardStarController : public Component {
    ZV_COMPONENT(MissionRewardStarController)
public:
    // The pause at the centre between the two flights (seconds).
    static constexpr float FIRE_SECONDS = 0.5f;

    // At the centre (after the fire pause) and on landing; the star is removed right after finished.
    Signal<> centered;
    Signal<> finished;
    float moveToCenterPointTime = 0.45f;
    float moveToDestinationPointTime = 0.5f;

    // Starts the flight from start through centre to destination (points on the star's parent, canvas
    // units) after delay seconds.
    void startAnimation(Vec2 start, Vec2 centre, Vec2 destination, float delay);
    void update() override;

    bool isFlying() const { return phase_ != Phase::Idle; }

private:
    // True with reduced motion: the star shows at each stop without flying between them.
    static bool still();
    enum class Phase { Idle, Waiting, ToCentre, Firing, ToDestination };
    void place(Vec2 p);

    Phase phase_ = Phase::Idle;
    float clock_ = 0;
    Vec2 start_{}, centre_{}, destination_{};
};

}  // namespace zv
