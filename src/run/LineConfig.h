#pragma once
// One generated line of the track: the four slots' brick values and pickups, and its number.

#include <array>
#include <cstdint>

namespace zv {

enum class Pickups : int32_t { none = 0, diamond = 1, zoom = 2, bomb = 3, magnet = 4, diamondRush = 5, hat = 6 };

struct LineConfig {
    std::array<int32_t, 4> bricks{0, 0, 0, 0};
    std::array<Pickups, 4> pickups{Pickups::none, Pickups::none, Pickups::none, Pickups::none};
    int32_t lineNumber = 0;
};

const char* pickupName(Pickups p);

}  // namespace zv
