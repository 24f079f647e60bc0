// Fuzzes the content loader: template and scene objects (parseObjectDesc, Templates::add) and the level
// table (LevelTable::fromJson) from any JSON. Malformed content is logged and left out, never thrown.
// The game's own templates are loaded first, so that names in the input can resolve.

#include "platform/core/Assets.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/scene/Material.h"
#include "platform/scene/Template.h"
#include "track/LevelTable.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zv::Log::setConsoleLevel(zv::Log::Level::Off);
    zv::Materials::loadColors(zv::Assets::path("materials.json"));
    zv::Templates::loadDirectory(zv::Assets::path("templates"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zv::Json j = zv::Json::parse(data, data + size, nullptr, false);
    if (j.is_discarded()) return 0;
    zv::parseObjectDesc(j, "fuzz.json", "Fuzz");
    // Under its own name, so that the game's templates stay as they are for the next input.
    zv::Json named = j;
    if (named.is_object()) named["name"] = "FuzzTemplate";
    zv::Templates::add(named, "FuzzTemplate.json");
    zv::LevelTable table = zv::LevelTable::fromJson(j, "fuzz_levels.json");
    // The game always gets a track to play.
    if (table.levels.empty() || table.brickSets.empty() || table.borderSets.empty() || table.colorSets.empty())
        __builtin_trap();
    for (const zv::LevelConfig& l : table.levels)
        if (l.brickSetIndex < 0 || static_cast<size_t>(l.brickSetIndex) >= table.brickSets.size() ||
            l.borderSetIndex < 0 || static_cast<size_t>(l.borderSetIndex) >= table.borderSets.size() ||
            l.colorSetIndex < 0 || static_cast<size_t>(l.colorSetIndex) >= table.colorSets.size())
            __builtin_trap();
    for (const zv::ColorSet& c : table.colorSets)
        if (c.colors.empty()) __builtin_trap();
    return 0;
}
