#pragma once
// The track of one run: the level table, the lines generated so far and the generator's memory between
// lines, with the geometry that turns a line and slot into a place. The run owns it; hazards, pickups
// and the developer tools look it up as the scene's service Track.
//
// Line n lies at y = 4n, its slots 6 apart, odd lines shifted half a brick left.

#include "platform/core/Math.h"
#include "track/LevelTable.h"
#include "run/LineConfig.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

class Track {
public:
    LevelTable table;  // levels, brickSets, borderSets, colorSets
    std::vector<LineConfig> lines;
    // Lines still to come without hazards (a bomb clears the track ahead).
    int32_t clearLinesCounter = 0;
    // The last generated line was narrow and got a hazard: the next narrow line gets none.
    bool lastLineNarrow = false;
    // The line of the last zoom pickup, which keeps zooms apart.
    float lastZoomLine = 0;
    // A boost's landing: line landingLine (when above 0) is one brick, in the slot under landingX.
    int32_t landingLine = 0;
    float landingX = 0;

    // Reads the level table from an assets-relative file.
    void load(const std::string& levelsFile) { table = LevelTable::load(levelsFile); }

    static float getLineStartX(int32_t n) { return (n % 2 != 0) ? -9.0f : -6.0f; }
    static float getBrickX(int32_t n, int32_t slot) { return getLineStartX(n) + 6.0f * static_cast<float>(slot); }
    static float getBrickY(int32_t n) { return 4.0f * static_cast<float>(n); }
    static Vec3 getBrickVector(int32_t n, int32_t slot, float z) { return {getBrickX(n, slot), getBrickY(n), z}; }

    // Any brick at line n, slot (false off the generated track).
    bool isBrick(int32_t n, int32_t slot) const;
    // A brick the square may stand on.
    bool isHarmlessBrick(int32_t n, int32_t slot) const;
    // The level line n belongs to in the current mode.
    int32_t getLineLevelNumber(int32_t n) const;
    const LevelConfig& lineLevel(int32_t n) const { return table.levels[static_cast<size_t>(getLineLevelNumber(n))]; }
    // A time-attack main checkpoint (the big marker, and its sound).
    bool isMainCheckpointLine(int32_t n) const;
};

}  // namespace zv
