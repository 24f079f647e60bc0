/*
 * Moves the overlay's alpha and paints it, both in onGUI. A fade runs while fadeDir is not 0;
 * reaching either end sets it back to 0, which holds the alpha until the next fade.
 */
#include "effects/Fading.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/render/Gui.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace zv {

ZV_REGISTER_COMPONENT(Fading)

void Fading::load(FieldReader& r) {
    r.read("fadeColor", fadeColor);
    r.read("fadeSpeed", fadeSpeed);
    r.read("drawDepth", drawDepth);
    r.read("alpha", alpha);
}

// The fade starts from the present alpha. The returned speed gives the caller its wait: at 3,
// covering the screen takes at most 1/3 second.
float Fading::beginFade(int direction, float speed) {
    fadeDir = direction;
    fadeSpeed = speed;
    return speed;
}

void Fading::onGUI() {
    if (fadeDir != 0) {
        alpha = std::clamp(alpha + static_cast<float>(fadeDir) * fadeSpeed * Time::deltaTime(), 0.0f, 1.0f);
        // The last 0.05 is skipped: clearing from 1 at speed 1 ends after about 0.95 seconds.
        if (fadeDir <= -1 && alpha < 0.05f) {
            alpha = 0;
            fadeDir = 0;
        } else if (fadeDir >= 1 && alpha > 0.95f) {
            alpha = 1;
            fadeDir = 0;
        }
    }
    // A lower depth draws on top: -1000 covers everything.
    if (alpha > 0) Gui::fillScreen(fadeColor.withAlpha(alpha), -drawDepth);
}

}  // namespace zv
