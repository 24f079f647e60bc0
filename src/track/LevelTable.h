#pragma once
// The designer's level table and sets of looks, read from a content file. A malformed entry is logged
// (file, entry, field) and left at its default; a table that cannot be used at all falls back to one
// plain level, so the game always has a track to play.

#include "platform/core/Json.h"
#include "run/LevelConfig.h"

#include <string>
#include <vector>

namespace zv {

struct LevelTable {
    std::vector<LevelConfig> levels;
    std::vector<BrickSet> brickSets;
    std::vector<BorderSet> borderSets;
    std::vector<ColorSet> colorSets;
    HighContrastLook highContrast;

    // Reads assets-relative file (e.g. "content/levels.json").
    static LevelTable load(const std::string& assetFile);
    static LevelTable fromJson(const Json& j, const std::string& file);
};

}  // namespace zv
