/*
 * Lowers the alpha of the TextRenderer found at start and destroys the object when it runs out.
 * Without that renderer the object is neither faded nor removed.
 */
#include "effects/FadeOut.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace zv {

ZV_REGISTER_COMPONENT(FadeOut)

void FadeOut::load(FieldReader& r) {
    float f = fraction;
    r.read("fraction", f);
    if (f > 0) fraction = f;
    else r.error("fraction", "seconds, above 0");
}

void FadeOut::start() {
    textMesh = gameObject().getComponent<TextRenderer>();
    if (!textMesh) Log::warn("FadeOut on '{}' has no TextRenderer beside it; nothing fades", gameObject().name());
}

void FadeOut::update() {
    TextRenderer* text = textMesh.get();
    if (!text) return;
    float a = text->alpha() - Time::deltaTime() / fraction;
    text->setAlpha(std::max(0.0f, a));
    // Tested before clamping, so the object is given up in the same frame: alpha 0.01 less a step
    // of 0.025 is -0.015.
    if (a <= 0) gameObject().scene().destroy(&gameObject());
}

}  // namespace zv
