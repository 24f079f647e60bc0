#pragma once
// The one seedable uniform random source. Every draw of the game goes through it, so that a headless
// run with the same seed and input is repeatable bit for bit.

#include <cstdint>

namespace zv::Random {

void seed(uint64_t seed);
uint64_t currentSeed();
// A float in [0, 1].
float value();
// A float between two bounds, given in either order.
float range(float a, float b);
// An integer in [a, b); a when b <= a.
int range(int a, int b);

}  // namespace zv::Random
