#pragma once
// On a dragon's deadly collider (tag "dragon"): passes the walls and destroyers it enters to the dragon.

#include "platform/Component.h"
#include "platform/Handle.h"

namespace zv {

class Dragon;

class DragonCollider : public Component {
    ZV_COMPONENT(DragonCollider)
public:
    void awake() override;
    void onTriggerEnter(const Contact& contact) override;

    Ref<Dragon> dragon;
};

}  // namespace zv
