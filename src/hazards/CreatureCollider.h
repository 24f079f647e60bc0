#pragma once
// On a creature's deadly collider (tag "bat", "dragon" or "floater"): what it enters goes to the
// creature above it, which turns at a wall or bursts at a destroyer.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zv {

class Creature;

class CreatureCollider : public Component {
    ZV_COMPONENT(CreatureCollider)
public:
    void awake() override;
    void onTriggerEnter(const Contact& contact) override;

    Ref<Creature> creature;
};

}  // namespace zv
