#pragma once
// A full-screen white flash (a boost's start and end, a bomb): full opacity at once, fading by speed.

#include "platform/scene/Component.h"

namespace zv {

class FlashBang : public Component {
    ZV_COMPONENT(FlashBang)
public:
    void load(FieldReader& r) override;
    void update() override;
    void onGUI() override;

    void flash();
    float opacity() const { return opacity_; }

    float speed = 2.5f;
    bool isFlashing = false;

private:
    float opacity_ = 0;
};

}  // namespace zv
