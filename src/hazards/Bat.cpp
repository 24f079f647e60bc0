#include "hazards/Bat.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Time.h"

#include <cmath>

namespace zv {

ZV_REGISTER_COMPONENT(Bat)

void Bat::load(FieldReader& r) {
    loadSpikes(r);
    r.read("speed", speed);
    r.read("rangeX", rangeX);
    r.read("rangeY", rangeY);
}

void Bat::start() {
    Vec3 p = transform().position();
    basePosition = {p.x, p.y, 0};
}

void Bat::setRangeX(float range, float phase) {
    rangeX = range;
    t = phase;
}

Vec2 Bat::offsetAt(float phase) const {
    float s = std::sin(phase), c = std::cos(phase);
    // A path of no width has no height either.
    float y = rangeX != 0 ? rangeY * s * c : 0.0f;
    return {rangeX * s, y};
}

void Bat::fixedUpdate() {
    if (!moving()) return;
    // With no width to cross the phase stands still rather than dividing by zero.
    if (rangeX != 0) t += speed / rangeX * Time::deltaTime();
    moveTo(basePosition.xy() + offsetAt(t));
}

}  // namespace zv
