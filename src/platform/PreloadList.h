#pragma once
// What a scene needs loaded before it is built, as its file lists it beside its objects:
//
//   "preload": { "templates": ["templates/"], "pictures": ["textures/diamond.png"],
//                "sounds": ["sounds/"], "fonts": ["fonts/DejaVuSans-Bold.ttf"] }
//
// Each entry is a path under assets/: one file, or a folder (ending in '/') standing for every file of
// its kind in it and below it, in name order (templates *.json, pictures *.png and *.svg, sounds *.wav,
// fonts *.ttf). A scene file without "preload" needs the templates folder, as every scene did before
// there were lists; an empty one needs nothing. Sounds are named as AudioClipLibrary names them (the path under
// sounds/ without ".wav"), so they live under sounds/; the one font is Font::ASSET_PATH.

#include "platform/core/Json.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

class PreloadList {
public:
    enum class Kind { Template, Picture, Sound, Font };
    struct Item {
        Kind kind = Kind::Template;
        std::string path;     // under assets/
        uint64_t weight = 0;  // the file's bytes, at least MIN_WEIGHT: its share of a load's work
        // What is loaded once per engine: the kind and the path.
        std::string key() const;
    };
    // Every file costs at least this much (opening it, parsing it, handing it over), however small.
    static constexpr uint64_t MIN_WEIGHT = 16 * 1024;

    // The list in a scene file's contents; file names the scene file in the problems. A malformed entry
    // is a problem (problems()) and is left out.
    static PreloadList fromScene(const Json& document, const std::string& file);

    // The items, folders expanded. Reads the disk (a background load calls it on its worker): a file or
    // folder that is missing is added to problems, naming the scene file and the entry, and left out.
    std::vector<Item> expand(std::vector<std::string>& problems) const;
    const std::vector<std::string>& problems() const { return problems_; }

    static const char* kindName(Kind kind);

private:
    struct Entry {
        Kind kind;
        std::string path;
    };
    std::string file_;
    std::vector<Entry> entries_;
    std::vector<std::string> problems_;
};

}  // namespace zv
