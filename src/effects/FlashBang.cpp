/*
 * flash sets the opacity to 1, update lowers it and onGUI paints white while some is left. With
 * reduced motion flash changes nothing, so one already fading runs on.
 */
#include "effects/FlashBang.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/render/Gui.h"
#include "platform/core/Time.h"
#include "accessibility/AccessibilityOptions.h"

#include <algorithm>

namespace zv {

ZV_REGISTER_COMPONENT(FlashBang)

void FlashBang::load(FieldReader& r) { r.read("speed", speed); }

void FlashBang::flash() {
    // A white screen at once is what reduced motion spares the player.
    if (AccessibilityOptions::current().reducedMotion()) return;
    isFlashing = true;
    opacity_ = 1;
}

void FlashBang::update() {
    if (!isFlashing) return;
    // At speed 2.5 a flash lasts 0.4 seconds. The clamp stops at exactly 0, which the comparison
    // below relies on.
    opacity_ = std::clamp(opacity_ - Time::deltaTime() * speed, 0.0f, 1.0f);
    if (opacity_ == 0) isFlashing = false;
}

void FlashBang::onGUI() {
    if (opacity_ > 0) Gui::fillScreen(Color{1, 1, 1, opacity_}, 900);
}

}  // namespace zv
