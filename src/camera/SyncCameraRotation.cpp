/*
 * Copies the main camera's rotation in each late update; without a main camera the object keeps
 * its own.
 */
#include "camera/SyncCameraRotation.h"

#include "platform/graphics/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace zv {

ZV_REGISTER_COMPONENT(SyncCameraRotation)

void SyncCameraRotation::lateUpdate() {
    if (Camera* main = Camera::main()) transform().setRotation(main->transform().rotation());
}

}  // namespace zv
