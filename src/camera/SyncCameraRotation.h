#pragma once
// Keeps an object's rotation equal to the main camera's (things that tilt with the view).

#include "platform/scene/Component.h"

namespace zv {

class SyncCameraRotation : public Component {
    ZV_COMPONENT(SyncCameraRotation)
public:
    void lateUpdate() override;
};

}  // namespace zv
