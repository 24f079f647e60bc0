/*
 * Scatters a decoration and recycles it as the view climbs. start places it once, then lateUpdate
 * compares its height with the view's lower edge and calls place again; without a background
 * camera neither moves it.
 */
#include "camera/BackgroundQuad.h"

#include "camera/BackgroundCamera.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
#include "platform/graphics/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace zv {

ZV_REGISTER_COMPONENT(BackgroundQuad)

namespace {
Camera* backgroundCamera() {
    for (Camera* c : Camera::allByDepth())
        if (c->gameObject().getComponent<BackgroundCamera>()) return c;
    return nullptr;
}
}  // namespace

void BackgroundQuad::start() {
    // Kept because place writes the whole position, and the decoration must stay in its layer.
    depth_ = transform().position().z;
    sprite_ = gameObject().getComponent<SpriteRenderer>();
    place(0.0f, 2.0f);
}

void BackgroundQuad::place(float fromViewport, float toViewport) {
    if (!camera_) camera_ = backgroundCamera();
    Camera* cam = camera_.get();
    if (!cam) return;
    Vec2 c = cam->transform().position().xy();
    float h = cam->orthographicSize, w = cam->halfWidth();
    float x = c.x + EffectsRandom::range(-w, w);
    // 0 is the view's lower edge and 1 its upper: with h 10 and the camera at y 0, 1.5 gives -10 +
    // 30 = 20, ten above the top.
    float y = c.y - h + EffectsRandom::range(fromViewport, toViewport) * 2.0f * h;
    transform().setPosition(Vec3{x, y, depth_});
}

void BackgroundQuad::lateUpdate() {
    if (!camera_) camera_ = backgroundCamera();
    Camera* cam = camera_.get();
    if (!cam) return;
    float extent = 0;
    if (SpriteRenderer* s = sprite_.get()) {
        Vec2 scale = transform().lossyScale();
        // The full larger side, not half, so a rotated decoration is out of sight before it moves.
        extent = std::max(s->size.x, s->size.y) * std::max(scale.x, scale.y);
    }
    float bottom = cam->transform().position().y - cam->orthographicSize;
    // Dropped below the view: climb back above it, so the decorations recycle as the camera climbs.
    if (transform().position().y + extent < bottom) place(1.5f, 2.0f);
}

}  // namespace zv
