#pragma once
// The diamond-rush pickup: watches for the square, then starts the rush and goes.

#include "platform/scene/Component.h"

namespace zv {

class DiamondRushController : public Component {
    ZV_COMPONENT(DiamondRushController)
public:
    void onTriggerEnter(const Contact& contact) override;

private:
    bool taken_ = false;
};

}  // namespace zv
