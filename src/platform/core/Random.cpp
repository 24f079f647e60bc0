#include "platform/core/Random.h"

namespace zv {
namespace {

// xoshiro128+ style generator seeded through splitmix64: small, fast and the same on every machine,
// unlike the standard library's distributions.
struct Generator {
    uint64_t seedValue = 1;
    uint64_t s[2] = {0, 0};

    static uint64_t splitmix(uint64_t& x) {
        uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    void reseed(uint64_t v) {
        seedValue = v;
        uint64_t x = v;
        s[0] = splitmix(x);
        s[1] = splitmix(x);
    }
    uint64_t next() {  // xoroshiro128+
        uint64_t s0 = s[0], s1 = s[1];
        uint64_t result = s0 + s1;
        s1 ^= s0;
        s[0] = ((s0 << 24) | (s0 >> 40)) ^ s1 ^ (s1 << 16);
        s[1] = (s1 << 37) | (s1 >> 27);
        return result;
    }
    Generator() { reseed(1); }
};

Generator& gameGenerator() {
    static Generator g;
    return g;
}

Generator& effectsGenerator() {
    static Generator g;
    return g;
}

// 24 random bits over 2^24 - 1, so both 0 and 1 can come up.
float valueOf(Generator& g) { return static_cast<float>(g.next() >> 40) / 16777215.0f; }

float rangeOf(Generator& g, float a, float b) {
    float t = static_cast<float>(g.next() >> 40) / 16777216.0f;  // [0, 1)
    return a + (b - a) * t;
}

int rangeOf(Generator& g, int a, int b) {
    if (b <= a) return a;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    return a + static_cast<int>(g.next() % span);
}

}  // namespace

namespace Random {
void seed(uint64_t value) { gameGenerator().reseed(value); }
uint64_t currentSeed() { return gameGenerator().seedValue; }
float value() { return valueOf(gameGenerator()); }
float range(float a, float b) { return rangeOf(gameGenerator(), a, b); }
int range(int a, int b) { return rangeOf(gameGenerator(), a, b); }
}  // namespace Random

namespace EffectsRandom {
// Its own stream from the same seed: the seed's bits turned, so that the two never run in step.
void seed(uint64_t value) { effectsGenerator().reseed(value ^ 0xEFFEC75EEDull); }
float value() { return valueOf(effectsGenerator()); }
float range(float a, float b) { return rangeOf(effectsGenerator(), a, b); }
int range(int a, int b) { return rangeOf(effectsGenerator(), a, b); }
}  // namespace EffectsRandom

}  // namespace zv
