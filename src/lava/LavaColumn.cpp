/*
 * Plays the "lava_column" clip from a random point up to 2 s in, so columns started together do
 * not move in step.
 */
#include "lava/LavaColumn.h"

#include "platform/animation/Animation.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Random.h"

namespace zv {

ZV_REGISTER_COMPONENT(LavaColumn)

void LavaColumn::start() {
    if (Animation* a = gameObject().getComponent<Animation>()) {
        a->play("lava_column");
        a->skip(EffectsRandom::range(0.0f, 2.0f));
    }
}

}  // namespace zv
