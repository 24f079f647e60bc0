/*
 * Shows the cloud by activating its container and playing a clip, and hides it by playing another
 * before the container is switched off.
 */
#include "square/CloudEffect.h"

#include "platform/animation/Animation.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace zv {

ZV_REGISTER_COMPONENT(CloudEffect)

void CloudEffect::load(FieldReader& r) {
    r.readComponent("anim", anim);
    r.readObject("container", container);
}

void CloudEffect::show() {
    if (GameObject* c = container.get()) c->setActive(true);
    if (Animation* a = anim.get()) a->play("cloud");
}

void CloudEffect::hide() {
    if (Animation* a = anim.get()) a->play("cloud-away");
    // The delayed call holds its own copy of the handle and looks the container up only after the
    // half second.
    ObjectHandle c = container;
    invoke(0.5f, [c] {
        if (GameObject* o = c.get()) o->setActive(false);
    });
}

}  // namespace zv
