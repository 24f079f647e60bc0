/*
 * Retires a taken pickup, at once or after its "collect" clip has had time to show.
 */
#include "pickups/CollectPickup.h"

#include "platform/animation/Animation.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace zv {

void collectPickup(GameObject& pickup) {
    // Goes first, because the object may live another 0.4 seconds and its colliders would stay
    // active meanwhile.
    Collider2D::setAllEnabled(pickup, false);
    Animation* a = pickup.getComponentInChildren<Animation>();
    if (a && a->hasClip("collect")) {
        a->play("collect");
        pickup.scene().destroy(&pickup, 0.4f);
    } else {
        pickup.scene().destroy(&pickup);
    }
}

}  // namespace zv
