#pragma once
// On a bat's deadly collider (tag "bat"): a destroyer it enters makes the bat burst.

#include "platform/Component.h"
#include "platform/Handle.h"

namespace zv {

class Bat;

class BatCollider : public Component {
    ZV_COMPONENT(BatCollider)
public:
    void awake() override;
    void onTriggerEnter(const Contact& contact) override;

    Ref<Bat> bat;
};

}  // namespace zv
