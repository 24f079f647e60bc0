#pragma once
// The draws of the looks (a random character at each run, a random locked item for a gift), apart from
// the run's own random source: a seeded run plays the same track whatever the looks draw. One lives as
// long as the program (registered with the app's services, a session service: the first one stays), so
// that a random choice changes from run to run across scene reloads; a catalogue without one draws from
// its own.

#include <cstdint>

namespace zv {

class LooksRandom {
public:
    explicit LooksRandom(uint64_t seed = 1) { reseed(seed); }
    LooksRandom(const LooksRandom&) = delete;
    LooksRandom& operator=(const LooksRandom&) = delete;

    // Starts the sequence again from seed.
    void seed(uint64_t seed) { reseed(seed); }
    // A uniformly drawn integer in [0, count); 0 when count <= 0.
    int32_t index(int32_t count);

    // Registers this one as the app's (unless one is already live); unregisters on destruction.
    void registerWithApp();
    ~LooksRandom();

private:
    void reseed(uint64_t seed);
    uint64_t state_ = 0;
    bool registered_ = false;
};

}  // namespace zv
