/*
 * Moves a value smoothly towards a target, with the speed carried between calls by the caller, and
 * parses hex colours into float channels.
 */
#include "platform/core/Math.h"

namespace zv {

float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // The usual closed-form approximation of a critically damped spring, stable for any step.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x) with a polynomial: 1 at x = 0 and falling towards 0 as the step grows.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        // result equals target by now, so the stored velocity becomes zero and the next call
        // starts from rest.
        velocity = deltaTime > 0 ? (result - target) / deltaTime : 0.0f;
    }
    return result;
}

std::optional<Color> Color::fromHex(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    float channels[4] = {1, 1, 1, 1};
    // i walks the digit pairs and k the channels: "#FF8000" gives 1, 128/255 and 0, and alpha
    // keeps its initial 1.
    for (size_t i = 1, k = 0; i < text.size(); i += 2, k++) {
        int hi = digit(text[i]), lo = digit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace zv
