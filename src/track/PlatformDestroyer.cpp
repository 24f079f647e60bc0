/*
 * Compares heights on every update and hands an object left far enough below the main camera to
 * its scene for destruction.
 */
#include "track/PlatformDestroyer.h"

#include "platform/graphics/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace zv {

ZV_REGISTER_COMPONENT(PlatformDestroyer)

void PlatformDestroyer::update() {
    Camera* cam = Camera::main();
    if (!cam) return;
    float bottom = cam->transform().position().y - cam->orthographicSize;
    // With the camera at y 20 and size 8 the edge is 12: an object at 7 stays, one at 6.9 goes.
    if (bottom - transform().position().y <= 5.0f) return;
    GameObject* parent = gameObject().parent();
    // Without a parent the object itself is destroyed.
    gameObject().scene().destroy(parent ? parent : &gameObject());
}

}  // namespace zv
