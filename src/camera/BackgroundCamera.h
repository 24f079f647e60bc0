#pragma once
// The camera behind the track: follows the main camera's height, clears to the palette's background.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zv {

class Camera;
class SpriteRenderer;

class BackgroundCamera : public Component {
    ZV_COMPONENT(BackgroundCamera)
public:
    void awake() override;
    void lateUpdate() override;

private:
    Ref<Camera> camera_;
};

// A background decoration: placed at random in the background camera's view (up to a view above it),
// and placed again above the view when it has dropped out of every camera's view.
class BackgroundQuad : public Component {
    ZV_COMPONENT(BackgroundQuad)
public:
    void start() override;
    void lateUpdate() override;

private:
    void place(float fromViewport, float toViewport);
    float depth_ = 0;
    Ref<Camera> camera_;  // the background camera, found once
    Ref<SpriteRenderer> sprite_;
};

// Keeps an object's rotation equal to the main camera's (things that tilt with the view).
class SyncCameraRotation : public Component {
    ZV_COMPONENT(SyncCameraRotation)
public:
    void lateUpdate() override;
};

}  // namespace zv
