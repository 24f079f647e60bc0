#pragma once
// Easing curves for tweens: progress in 0..1 mapped to how far along the value is.

#include <string_view>

namespace zv {

enum class Ease {
    linear,
    inQuad,
    outQuad,
    inOutQuad,
    inCubic,
    outCubic,
    inOutCubic,
    outBack,
    inBack,
    inOutSine,
    outBounce,
    outElastic,
};

namespace Easing {
// The curve at t (clamped to 0..1): 0 at 0 and exactly 1 at 1; back and elastic overshoot in between.
float evaluate(Ease ease, float t);
// The curve named as in Ease ("outQuad"); false, leaving out alone, for an unknown name.
bool fromName(std::string_view name, Ease& out);
const char* name(Ease ease);
}  // namespace Easing

}  // namespace zv
