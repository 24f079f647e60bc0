#pragma once
// A background decoration: placed at random in the background camera's view (up to a view above it),
// and placed again above the view when it has dropped out of every camera's view.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zv {

class Camera;
class SpriteRenderer;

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

}  // namespace zv
