#pragma once
// The seedable uniform random sources, so that a headless run with the same seed and input is repeatable
// bit for bit. Random is the game's own (the track, hazards, pickups, the autoplayer); EffectsRandom
// serves what is only seen or heard (particles, camera shake, sound variation, flying helmet pieces), so
// that a look, a muted sound or reduced motion never moves the game's draws.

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

namespace zv::EffectsRandom {

// The same draws as Random's, from a stream of their own.
void seed(uint64_t seed);
float value();
float range(float a, float b);
int range(int a, int b);

}  // namespace zv::EffectsRandom
