/*
 * Keeps a list of enabled cameras and converts between world units and playfield pixels. Cameras
 * enter the list when enabled and leave it when disabled or destroyed; the queries for the main
 * camera and the drawing order then filter it by whether each is active at that moment. Both
 * conversions use the same scale and must stay exact inverses of each other.
 */
#include "platform/graphics/Camera.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/graphics/Drawable.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/render/Screen.h"

#include <algorithm>

namespace zv {

ZV_REGISTER_COMPONENT(Camera)

namespace {
// Enabled cameras; each removes itself when disabled or destroyed, so nothing here dangles.
std::vector<Camera*>& enabledCameras() {
    static std::vector<Camera*> c;
    return c;
}
}  // namespace

void Camera::load(FieldReader& r) {
    r.read("orthographicSize", orthographicSize);
    r.read("backgroundColor", backgroundColor);
    r.readEnum("clearFlags", clearFlags, {{"color", ClearFlags::Color}, {"none", ClearFlags::None}});
    r.read("depth", depth);
    std::vector<std::string> layers;
    r.read("cullingMask", layers);
    // Without the key the default mask stays. With it the mask is rebuilt from zero by or-ing the
    // named layers, so an empty list leaves no bits set.
    if (r.has("cullingMask")) {
        cullingMask = 0;
        for (auto& l : layers) cullingMask |= Layers::fromName(l);
    }
}

void Camera::onEnable() {
    auto& c = enabledCameras();
    // Enabling twice must not list the camera twice, or it would also appear twice in the drawing
    // order.
    if (std::find(c.begin(), c.end(), this) == c.end()) c.push_back(this);
}
void Camera::onDisable() { unregister(); }
void Camera::onDestroy() { unregister(); }
void Camera::unregister() { std::erase(enabledCameras(), this); }

CameraView Camera::view(int pixelWidth, int pixelHeight) const {
    CameraView v;
    v.center = transform().position().xy();
    v.rotation = transform().rotation();
    // The floor keeps the view from collapsing when the size is zero or negative; the two
    // conversions below apply the same one.
    v.halfHeight = std::max(0.01f, orthographicSize);
    v.pixelWidth = pixelWidth;
    v.pixelHeight = pixelHeight;
    // A playfield without height falls back to a 9:16 portrait shape instead of dividing by zero.
    v.aspect = pixelHeight > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight) : 9.0f / 16.0f;
    return v;
}

float Camera::halfWidth() const {
    return orthographicSize * static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Vec2 Camera::screenToWorld(Vec2 s) const {
    // Pixels per world unit: a height of 1920 and a size of 5 give 1920 / 10 = 192.
    float ppu = Screen::height() / (2.0f * std::max(0.01f, orthographicSize));
    // Measured from the middle of the screen, with y negated because pixels grow downwards: at 192
    // pixels per unit, a point 192 pixels above the middle is at y = +1.
    Vec2 rel{(s.x - Screen::width() * 0.5f) / ppu, -(s.y - Screen::height() * 0.5f) / ppu};
    return transform().position().xy() + rel.rotated(transform().rotation());
}

Vec2 Camera::worldToScreen(Vec2 w) const {
    float ppu = Screen::height() / (2.0f * std::max(0.01f, orthographicSize));
    // Undoes screenToWorld in reverse order: take off the position, turn back by the rotation,
    // then scale and flip y.
    Vec2 rel = (w - transform().position().xy()).rotated(-transform().rotation());
    return {Screen::width() * 0.5f + rel.x * ppu, Screen::height() * 0.5f - rel.y * ppu};
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : enabledCameras()) {
        // Being listed is not enough: the camera must also count as active right now.
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject().compareTag("MainCamera")) return c;
        // Remembered as the fallback, while the search goes on for a tagged camera.
        if (!first) first = c;
    }
    return first;
}

const std::vector<Camera*>& Camera::registered() { return enabledCameras(); }

std::vector<Camera*> Camera::allByDepth() {
    std::vector<Camera*> out;
    for (Camera* c : enabledCameras())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // Stable, so cameras of equal depth keep the order in which they were enabled.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

}  // namespace zv
