/*
 * Adds an ever smaller amount to a fractional step and plays the scale note at its whole part.
 */
#include "square/JumpPitchClimb.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {
// Semitones above the lowest note of scale step n.
int semitones(const std::vector<int>& scale, int n) {
    // In a five-note scale, n = 7 is one octave plus note 2: 12 + 4 = 16 semitones with the
    // default scale.
    if (scale.empty()) return 0;
    const int size = static_cast<int>(scale.size());
    return 12 * (n / size) + scale[static_cast<size_t>(n % size)];
}
}  // namespace

float JumpPitchClimb::next() {
    // With gain 0.2 the step goes 0, 0.2, then about 0.37.
    step_ += gain / (1.0f + step_);
    int n = static_cast<int>(std::floor(step_));
    const float top = std::max(minPitch, maxPitch);
    while (n > 0 && minPitch * std::exp2(semitones(scale, n) / 12.0f) > top * 1.0001f) n--;
    return minPitch * std::exp2(semitones(scale, n) / 12.0f);
}

}  // namespace zv
