/*
 * Draws a pulsing frame whose whole state is one clock, elapsed_. play sets it to zero, update
 * advances it and stops at duration, and draw takes its opacity from strength, so nothing is drawn
 * while the clock is negative.
 */
#include "square/ShieldShimmer.h"

#include "platform/render/DrawList.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace zv {

ZV_REGISTER_COMPONENT(ShieldShimmer)

void ShieldShimmer::load(FieldReader& r) {
    loadDrawable(r);
    r.read("size", size);
    r.read("thickness", thickness);
    r.readAtLeast("duration", duration, 0.05f);
    r.read("pulses", pulses);
    pulses = std::max(1, pulses);
    // Limited to half the shorter side, where the bars meet: 1.45 for a 2.9 square.
    thickness = std::clamp(thickness, 0.01f, std::min(size.x, size.y) * 0.5f);
}

void ShieldShimmer::play() { elapsed_ = 0.0f; }

void ShieldShimmer::update() {
    if (!isPlaying()) return;
    elapsed_ += Time::deltaTime();
    if (elapsed_ >= duration) stop();
}

float ShieldShimmer::strength() const {
    if (!isPlaying()) return 0.0f;
    float t = std::clamp(elapsed_ / duration, 0.0f, 1.0f);
    // Each pulse rises from nothing and falls back; the later ones are fainter.
    float pulse = 0.5f - 0.5f * std::cos(2.0f * PI * static_cast<float>(pulses) * t);
    // With 3 pulses the peaks come at t = 1/6, 1/2 and 5/6, with strengths of about 0.83, 0.5 and
    // 0.17.
    return pulse * (1.0f - t);
}

void ShieldShimmer::draw(DrawList& list) {
    Color c = shownTint();
    c.a *= strength();
    if (c.a <= 0.0f) return;
    const Transform& t = transform();
    // Width plus height is more than the distance from centre to corner, so a turned frame is not
    // dropped too early.
    if (!list.view().mayShow(t.transformPoint({0, 0}), size.x + size.y)) return;
    float z = t.position().z;
    // ix and iy are the inner edges. The side bars stop at iy, because overlapping translucent
    // bars would show brighter corners.
    float hx = size.x * 0.5f, hy = size.y * 0.5f, ix = hx - thickness, iy = hy - thickness;
    // Four flat bars, the top and bottom across the whole width, the sides between them.
    const Vec2 bars[4][2] = {{{-hx, iy}, {hx, hy}}, {{-hx, -hy}, {hx, -iy}}, {{-hx, -iy}, {-ix, iy}}, {{ix, -iy}, {hx, iy}}};
    for (const auto& b : bars) {
        // Each corner is transformed by itself, so the bars turn with the body.
        Vec2 q[4] = {t.transformPoint({b[0].x, b[0].y}), t.transformPoint({b[1].x, b[0].y}),
                     t.transformPoint({b[1].x, b[1].y}), t.transformPoint({b[0].x, b[1].y})};
        list.quad(q, c, sortingOrder, z);
    }
}

}  // namespace zv
