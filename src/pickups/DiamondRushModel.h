#pragma once
// The diamond rush's timed effect: diamonds on every brick of new lines while its timer runs
// (pickups/EffectTimer.h).

#include "platform/scene/Component.h"

namespace zv {

class DiamondRushModel : public Component {
    ZV_COMPONENT(DiamondRushModel)
public:
    void awake() override;
    void update() override;

    void startEffect();
    bool isEffectActive() const { return timer > 0; }

    float timer = 0;
};

}  // namespace zv
