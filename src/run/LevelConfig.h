#pragma once
// A level of the track and the designer's sets of looks: bricks, side borders and colour palettes.
// Levels and sets are content (assets/content/levels.json), read by LevelTable.

#include "run/ColorPalette.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

class Template;

struct LevelConfig {
    int32_t colorChangeFrequency = 10;
    int32_t duration = 100;
    float cameraRotationMin = -0.08f;
    float cameraRotationMax = 0.08f;
    float cameraRotationSpeed = 1.0f;
    float lavaSpeed = 3.0f;
    int32_t colorSetIndex = 0;
    int32_t brickSetIndex = 0;
    int32_t borderSetIndex = 0;
    float spikesProbability = 0.0f;
    float movingSpikesProbability = 0.0f;
    std::vector<const Template*> floaterTemplate;
    float floaterProbability = 0.0f;
    const Template* batTemplate = nullptr;
    float batProbability = 0.0f;
    int32_t batsCount = 1;
    const Template* crusherBlockTemplate = nullptr;
    float crusherBlockProbability = 0.0f;
    const Template* cannonTemplate = nullptr;
    float cannonProbability = 0.0f;
    float cannonSleepMin = 2.0f;
    float cannonSleepMax = 2.0f;
    const Template* volcanoTemplate = nullptr;
    float volcanoProbability = 0.0f;
    float volcanoSleepMin = 2.0f;
    float volcanoSleepMax = 2.0f;
    float zoomProbability = 0.0f;
    int32_t diamondValue = 1;
    std::string name;  // for logs and the designer
};

struct BrickSet {
    std::vector<const Template*> bricks;
};
struct BorderSet {
    std::vector<const Template*> borders;
};
struct ColorSet {
    std::vector<ColorPalette> colors;
};
// The high-contrast look: palettes in place of the levels' colour sets (set i for the levels of colour
// set i; fewer sets repeat from the first), and the outlines that hazards (their accent material) and the
// square wear in it: an outer ring of width world units and an inner one half as wide.
struct HighContrastLook {
    std::vector<ColorSet> colorSets;
    float outlineWidth = 0.2f;
    Color hazardOutline = Color::white();
    Color hazardOutlineInner{0, 0, 0, 1};
    Color squareOutline = Color::white();
    Color squareOutlineInner{0, 0, 0, 1};
};

}  // namespace zv
