/*
 * Tests each late frame whether the sprite's box overlaps a camera's box, and sets the crusher's
 * isVisible at the first overlap. That flag is what lets the slam be heard and shake the camera.
 */
#include "hazards/CrusherBlockRenderer.h"

#include "hazards/CrusherBlock.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/graphics/SpriteRenderer.h"

#include <cmath>

namespace zv {

ZV_REGISTER_COMPONENT(CrusherBlockRenderer)

void CrusherBlockRenderer::load(FieldReader& r) { r.readComponent("crusherBlock", crusherBlock); }

void CrusherBlockRenderer::awake() {
    // A crusher named in the data wins; the search through the parents is only the fallback.
    if (!crusherBlock) crusherBlock = gameObject().getComponentInParent<CrusherBlock>();
    sprite_ = gameObject().getComponent<SpriteRenderer>();
}

bool CrusherBlockRenderer::isVisibleToAnyCamera() const {
    const SpriteRenderer* s = sprite_.get();
    if (!s || !s->isActiveAndEnabled()) return false;
    Vec2 scale = transform().lossyScale();
    // A mirrored sprite has a negative scale, and without abs its half size would shrink the
    // overlap test instead of widening it.
    Vec2 half{std::abs(s->size.x * scale.x) * 0.5f, std::abs(s->size.y * scale.y) * 0.5f};
    Vec2 at = transform().position().xy();
    for (const Camera* c : Camera::registered()) {
        if (!c->isActiveAndEnabled() || (s->layer & c->cullingMask) == 0) continue;
        // Boxes overlap when the centres are no further apart than both half sizes together: a
        // camera 10 and a sprite 12 to each side meet up to 22 apart.
        Vec2 d = at - c->transform().position().xy();
        // The cameras tilt by a few degrees at most: their unrotated box is close enough.
        if (std::abs(d.x) <= c->halfWidth() + half.x && std::abs(d.y) <= c->orthographicSize + half.y) return true;
    }
    return false;
}

void CrusherBlockRenderer::lateUpdate() {
    CrusherBlock* crusher = crusherBlock.get();
    if (!crusher || crusher->isVisible) return;
    if (isVisibleToAnyCamera()) crusher->setVisible(true);
}

}  // namespace zv
