/*
 * Moves the alpha of a named material towards a target, a little each frame. run sets the target
 * and turns fading on; update steps the alpha and turns fading off once it finds the target
 * reached.
 */
#include "effects/FadeIn.h"

#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/Material.h"

#include <algorithm>

namespace zv {

ZV_REGISTER_COMPONENT(FadeIn)

void FadeIn::load(FieldReader& r) {
    std::string name;
    r.read("material", name);
    if (!name.empty()) material = Materials::get(name);
    else r.error("material", "the name of a material");
    // Read into a local, so that zero or a negative number never replaces duration, by which
    // update divides.
    float d = duration;
    r.read("duration", d);
    if (d > 0) duration = d;
    else r.error("duration", "seconds, above 0");
}

void FadeIn::awake() {
    bindOperation("fadeIn", [this] { run(1); });
    bindOperation("fadeOut", [this] { run(0); });
}

void FadeIn::start() { setAlpha(0); }

void FadeIn::run(float target) {
    targetAlpha = clamp01(target);
    isFading = true;
}

void FadeIn::update() {
    if (!isFading || !material) return;
    float a = material->color().a;
    float step = Time::deltaTime() / duration;
    // min and max stop the step at the target: with duration 2, a 0.5 s frame moves 0.8 to 1, not
    // 1.05.
    if (a < targetAlpha) a = std::min(targetAlpha, a + step);
    else if (a > targetAlpha) a = std::max(targetAlpha, a - step);
    else isFading = false;
    setAlpha(a);
}

void FadeIn::onApplicationQuit() { setAlpha(0); }

void FadeIn::setAlpha(float a) {
    if (material) material->setColor(material->color().withAlpha(a));
}

}  // namespace zv
