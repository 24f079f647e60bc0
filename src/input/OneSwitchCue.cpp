/*
 * Draws the cue as two shapes, a bar along the body's edge and a triangle beyond it, each a dark
 * copy with a bright one on top. The side is read from the InputController on every draw, so a
 * turn shows at once. Only the object's position is used, so its rotation does not tilt the cue.
 */
#include "input/OneSwitchCue.h"

#include "input/InputController.h"
#include "platform/render/DrawList.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "accessibility/AccessibilityOptions.h"

namespace zv {

ZV_REGISTER_COMPONENT(OneSwitchCue)

void OneSwitchCue::load(FieldReader& r) {
    loadDrawable(r);
    r.read("squareSize", squareSize);
    r.read("edgeThickness", edgeThickness);
    r.read("arrowLength", arrowLength);
    r.read("arrowWidth", arrowWidth);
    r.read("gap", gap);
    r.read("outline", outline);
    r.read("color", cueColor);
    r.read("outlineColor", outlineColor);
}

bool OneSwitchCue::showsRight() const {
    const InputController* input = findService<InputController>();
    return input && input->oneSwitchJumpsRight();
}

void OneSwitchCue::draw(DrawList& list) {
    if (!AccessibilityOptions::current().oneSwitch()) return;
    const Color tint = shownTint();
    if (tint.a <= 0) return;
    const Vec3 p = transform().position();
    const float side = showsRight() ? 1.0f : -1.0f;
    const float half = squareSize * 0.5f;
    const Color bright = cueColor * tint, dark = outlineColor * tint;
    // Points are built for the right side and mirrored: x is outward from the body's centre.
    auto at = [&](float x, float y) { return Vec2{p.x + side * x, p.y + y}; };
    auto bar = [&](float x0, float x1, float y0, float y1, Color c, int order) {
        Vec2 q[4] = {at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)};
        list.quad(q, c, order, p.z);
    };
    // With the default sizes the bright bar spans x 0.75 to 1.1 and the dark one 0.61 to 1.24,
    // leaving a rim of 0.14 all round.
    bar(half - edgeThickness - outline, half + outline, -half - outline, half + outline, dark, sortingOrder);
    bar(half - edgeThickness, half, -half, half, bright, sortingOrder + 1);
    // The arrow points up and out, the way the jump goes.
    const float x0 = half + gap, w = arrowWidth * 0.5f;
    // By default the tip is at (2.45, 0.65) and the base runs from y 1.3 down to -0.39; its
    // middle, about 0.46, lies below the tip, which tilts the arrow upwards.
    const Vec2 tip = at(x0 + arrowLength, w), baseTop = at(x0, w * 2.0f), baseLow = at(x0, -w * 0.6f);
    const float o = outline * 1.6f;
    list.triangle(at(x0 + arrowLength + o, w), at(x0 - o * 0.5f, w * 2.0f + o), at(x0 - o * 0.5f, -w * 0.6f - o), dark,
                  sortingOrder, p.z);
    list.triangle(tip, baseTop, baseLow, bright, sortingOrder + 1, p.z);
}

}  // namespace zv
