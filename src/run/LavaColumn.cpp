/*
 * Starts the column's animation at a random point up to two seconds in, so columns rarely move in
 * step.
 */
#include "run/LavaColumn.h"

#include "platform/Animation.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Random.h"

namespace zv {

ZV_REGISTER_COMPONENT(LavaColumn)

void LavaColumn::start() {
    if (Animation* a = gameObject().getComponent<Animation>()) {
        a->play("lava_column");
        a->skip(Random::range(0.0f, 2.0f));
    }
}

}  // namespace zv
