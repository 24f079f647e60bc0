/*
 * Copies the main camera's height onto this object in each late update, keeping its own x and
 * depth.
 */
#include "camera/BackgroundCamera.h"

#include "platform/graphics/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace zv {

ZV_REGISTER_COMPONENT(BackgroundCamera)

void BackgroundCamera::awake() { camera_ = gameObject().getComponent<Camera>(); }

// Its colour follows the palette through CameraController::setBackground.
void BackgroundCamera::lateUpdate() {
    Camera* main = Camera::main();
    // If this object's camera is itself the main one, there is nothing to follow.
    if (main && main != camera_.get()) {
        Vec3 p = transform().position();
        transform().setPosition(Vec3{p.x, main->transform().position().y, p.z});
    }
}

}  // namespace zv
