#pragma once
// An orthographic camera: the object's position and rotation about the view axis, and a size (half the
// view height in world units). Cameras draw in order of depth; one that clears fills the playfield with
// its background colour first. The camera tagged "MainCamera" is Camera::main().

#include "platform/scene/Component.h"
#include "platform/render/DrawList.h"
#include "platform/core/Math.h"

#include <vector>

namespace zv {

class Camera : public Component {
    ZV_COMPONENT(Camera)
public:
    enum class ClearFlags { Color, None };

    void load(FieldReader& r) override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    float orthographicSize = 5.0f;
    Color backgroundColor = Color::black();
    ClearFlags clearFlags = ClearFlags::Color;
    int depth = 0;
    uint32_t cullingMask = 1u;  // Layers::DEFAULT

    // What this camera shows on a playfield of the given pixels.
    CameraView view(int pixelWidth, int pixelHeight) const;
    // Playfield pixels (top-left origin) to world, and back.
    Vec2 screenToWorld(Vec2 screen) const;
    Vec2 worldToScreen(Vec2 world) const;
    // Half the view's width in world units, on the current playfield.
    float halfWidth() const;

    // The enabled camera tagged "MainCamera", else the first enabled one; nullptr when there is none.
    static Camera* main();
    // Enabled cameras in drawing order.
    static std::vector<Camera*> allByDepth();
    // Every enabled camera (they register themselves), in no order and without a copy; check
    // isActiveAndEnabled(). For per-frame questions such as "does any camera see this".
    static const std::vector<Camera*>& registered();

private:
    void unregister();
};

}  // namespace zv
