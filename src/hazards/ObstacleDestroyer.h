#pragma once
// Ends hazards by tag: every one on the track (a bomb), or those below a height (the clearing after a
// continue). Each goes through its own explode().

#include <string_view>

namespace zv {

class GameObject;

namespace ObstacleDestroyer {

// The hazard tags in the order they are cleared.
inline constexpr std::string_view TAGS[] = {"dragon", "floater", "spikes", "crusher blocks",
                                            "bat", "cannon", "cannonball", "volcano"};

void destroyAllObstacles();
// Every hazard of the tag whose y is below y + range (only the height counts).
void destroyNearby(std::string_view tag, float x, float y, float z, float range);
void destroyNearbyObstacles(float x, float y, float z, float range);
void destroyObstacle(std::string_view tag, GameObject& obstacle);

}  // namespace ObstacleDestroyer
}  // namespace zv
