#pragma once
// The two timed pickup effects: the magnet (pulls diamonds towards the square) and the diamond rush
// (diamonds on every brick of new lines). Each timer is set to the skill's duration, counted down by the
// frame time (paused or not) and kept within [0, duration].

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zv {

class SquareController;

class MagnetModel : public Component {
    ZV_COMPONENT(MagnetModel)
public:
    void load(FieldReader& r) override;
    void awake() override;
    void update() override;

    void startMagnet();
    bool isActive() const { return timer != 0; }
    bool isMagnetActive() const { return timer > 0; }

    Ref<SquareController> squareController;
    float timer = 0;
};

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
