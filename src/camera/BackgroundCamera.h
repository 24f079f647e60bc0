#pragma once
// The camera behind the track: follows the main camera's height, clears to the palette's background.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zv {

class Camera;

class BackgroundCamera : public Component {
    ZV_COMPONENT(BackgroundCamera)
public:
    void awake() override;
    void lateUpdate() override;

private:
    Ref<Camera> camera_;
};

}  // namespace zv
