#pragma once
// The magnet's timed effect: pulls diamonds towards the square while its timer runs (pickups/EffectTimer.h).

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

}  // namespace zv
