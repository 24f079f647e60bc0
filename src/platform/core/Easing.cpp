/*
 * Maps progress to eased progress with one formula per curve, and converts curves to and from
 * their names through a single table. The end points are settled before the formulas run, so
 * rounding in pow or sin cannot leave a finished tween slightly off its target.
 */
#include "platform/core/Easing.h"

#include "platform/core/Math.h"

#include <cmath>

namespace zv {

namespace {

// Both name lookups scan this table, so a new Ease needs a row here: without one, fromName refuses
// it and name reports "linear".
constexpr struct {
    Ease ease;
    const char* name;
} NAMES[] = {
    {Ease::linear, "linear"},       {Ease::inQuad, "inQuad"},       {Ease::outQuad, "outQuad"},
    {Ease::inOutQuad, "inOutQuad"}, {Ease::inCubic, "inCubic"},     {Ease::outCubic, "outCubic"},
    {Ease::inOutCubic, "inOutCubic"}, {Ease::outBack, "outBack"},   {Ease::inBack, "inBack"},
    {Ease::inOutSine, "inOutSine"}, {Ease::outBounce, "outBounce"}, {Ease::outElastic, "outElastic"},
};

// The usual overshoot of the back curves (about 10%).
constexpr float BACK = 1.70158f;

// Four parabolas of equal steepness, each shifted to its own lowest point. For t = 0.5 the second
// applies: t becomes about -0.045, giving 0.0156 + 0.75 = 0.7656.
float bounceOut(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float Easing::evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::linear: return t;
        case Ease::inQuad: return t * t;
        case Ease::outQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        // The second half mirrors the first: 0.75 gives 1 - 0.25 / 2 = 0.875.
        case Ease::inOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::inCubic: return t * t * t;
        case Ease::outCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::inOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Ease::outBack: {
            float u = t - 1.0f;
            return 1.0f + (BACK + 1.0f) * u * u * u + BACK * u * u;
        }
        // Dips below 0 early on: at 0.5 it is about -0.088.
        case Ease::inBack: return (BACK + 1.0f) * t * t * t - BACK * t * t;
        case Ease::inOutSine: return -(std::cos(PI * t) - 1.0f) / 2.0f;
        case Ease::outBounce: return bounceOut(t);
        case Ease::outElastic: {
            // One full swing takes 0.3 of t, while the power of two shrinks it.
            constexpr float c = 2.0f * PI / 3.0f;
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c) + 1.0f;
        }
    }
    return t;
}

bool Easing::fromName(std::string_view name, Ease& out) {
    for (auto& n : NAMES)
        if (name == n.name) {
            out = n.ease;
            return true;
        }
    return false;
}

const char* Easing::name(Ease ease) {
    for (auto& n : NAMES)
        if (n.ease == ease) return n.name;
    return "linear";
}

}  // namespace zv
