#pragma once
// On a floater's deadly collider (tag "floater"): passes the walls and destroyers it enters to the floater.

#include "platform/Component.h"
#include "platform/Handle.h"

namespace zv {

class Floater;

class FloaterCollider : public Component {
    ZV_COMPONENT(FloaterCollider)
public:
    void awake() override;
    void onTriggerEnter(const Contact& contact) override;

    Ref<Floater> floater;
};

}  // namespace zv
