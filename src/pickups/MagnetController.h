#pragma once
// The magnet pickup: watches for the square, then hands the magnet to the hand and goes.

#include "platform/scene/Component.h"

namespace zv {

class MagnetController : public Component {
    ZV_COMPONENT(MagnetController)
public:
    void onTriggerEnter(const Contact& contact) override;

private:
    bool taken_ = false;
};

}  // namespace zv
