#pragma once
// A brick blinks when the square lands on it.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zv {

class Animation;

class BrickController : public Component {
    ZV_COMPONENT(BrickController)
public:
    void awake() override;
    void onTriggerEnter(const Contact& contact) override;

    Ref<Animation> anim;
};

}  // namespace zv
