#include "looks/LooksRandom.h"

#include "platform/services/App.h"

namespace zv {

void LooksRandom::reseed(uint64_t seed) {
    // Mixed so that the same seed as the run's draws a sequence of its own.
    state_ = seed ^ 0x6C6F6F6B73ull;
}

int32_t LooksRandom::index(int32_t count) {
    if (count <= 0) return 0;
    // splitmix64: a few draws a run need nothing stronger, and it is the same on every machine.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<int32_t>(z % static_cast<uint64_t>(count));
}

void LooksRandom::registerWithApp() {
    registered_ = App::services().add(*this, {}, Services::Lifetime::Session);
}

LooksRandom::~LooksRandom() {
    if (registered_) App::services().remove(*this);
}

}  // namespace zv
