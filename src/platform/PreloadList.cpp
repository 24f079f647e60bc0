/*
 * Turns a scene's "preload" object into a checked list of paths, and that list into the files to
 * load. fromScene looks only at the JSON and records what it refuses as problems; expand goes to
 * the disk later, walks the folders and weighs each file. Both take field names and extensions
 * from the KINDS table, and expand relies on the path rules that fromScene has already enforced.
 */
#include "platform/PreloadList.h"

#include "platform/core/Assets.h"
#include "platform/render/Font.h"

#include <algorithm>
#include <filesystem>

namespace zv {

namespace {

struct KindInfo {
    PreloadList::Kind kind;
    const char* field;
    const char* extension;
    const char* otherExtension;  // a second kind of file of the same kind, or nullptr
};
constexpr KindInfo KINDS[] = {
    {PreloadList::Kind::Template, "templates", ".json", nullptr},
    {PreloadList::Kind::Picture, "pictures", ".png", ".svg"},
    {PreloadList::Kind::Sound, "sounds", ".wav", nullptr},
    {PreloadList::Kind::Font, "fonts", ".ttf", nullptr},
};

const KindInfo& info(PreloadList::Kind kind) {
    for (const KindInfo& k : KINDS)
        if (k.kind == kind) return k;
    // Reached only by a Kind without a row in KINDS, which then passes for a template, so a new
    // Kind needs its row.
    return KINDS[0];
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }
bool endsWith(const std::string& s, const std::string& suffix) {
    // The size test must come first: with s shorter than suffix the subtraction would wrap round
    // and compare would throw.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The comparison is case-sensitive: "a.png" is a picture, "a.PNG" is not.
bool isOfKind(const KindInfo& kind, const std::string& path) {
    return endsWith(path, kind.extension) || (kind.otherExtension && endsWith(path, kind.otherExtension));
}

}  // namespace

const char* PreloadList::kindName(Kind kind) { return info(kind).field; }

std::string PreloadList::Item::key() const { return std::string(kindName(kind)) + ":" + path; }

PreloadList PreloadList::fromScene(const Json& document, const std::string& file) {
    PreloadList list;
    list.file_ = file;
    auto it = document.is_object() ? document.find("preload") : document.end();
    if (!document.is_object() || it == document.end()) {
        list.entries_.push_back({Kind::Template, "templates/"});
        return list;
    }
    if (!it->is_object()) {
        list.problems_.push_back(file + ": preload: expected an object of lists by kind (\"templates\", ...)");
        return list;
    }
    for (auto& [field, paths] : it->items()) {
        const KindInfo* kind = nullptr;
        for (const KindInfo& k : KINDS)
            if (field == k.field) kind = &k;
        if (!kind) {
            list.problems_.push_back(file + ": preload: unknown kind '" + field +
                                     "' (expected templates, pictures, sounds or fonts)");
            continue;
        }
        if (!paths.is_array()) {
            list.problems_.push_back(file + ": preload: " + field + ": expected a list of paths under assets/");
            continue;
        }
        for (auto& p : paths) {
            // Anything but a string becomes an empty path, which the first test below refuses
            // before front() and back(), which need at least one character.
            std::string path = p.is_string() ? p.get<std::string>() : std::string();
            const char* why = nullptr;
            // The first rule broken gives the message. A ".." is refused anywhere in the path,
            // even inside a file name. The "sounds/" prefix matters later, because SceneLoader
            // cuts it off by length. A folder such as "fonts/" passes the extension test but still
            // fails the one-font rule.
            if (path.empty()) why = "expected a path under assets/";
            else if (path.front() == '/' || path.find("..") != std::string::npos)
                why = "expected a path inside assets/";
            else if (path.back() != '/' && !isOfKind(*kind, path))
                why = kind->kind == Kind::Sound      ? "expected a .wav file or a folder"
                      : kind->kind == Kind::Picture  ? "expected a .png or .svg file or a folder"
                      : kind->kind == Kind::Template ? "expected a .json file or a folder"
                                                     : "expected a .ttf file";
            else if (kind->kind == Kind::Sound && !startsWith(path, "sounds/")) why = "sounds live under sounds/";
            else if (kind->kind == Kind::Font && path != Font::ASSET_PATH)
                why = "the game has one font";
            if (why) {
                std::string what = p.is_string() ? "'" + path + "': " : "";
                list.problems_.push_back(file + ": preload: " + field + ": " + what + why);
                continue;
            }
            list.entries_.push_back({kind->kind, path});
        }
    }
    return list;
}

std::vector<PreloadList::Item> PreloadList::expand(std::vector<std::string>& problems) const {
    namespace fs = std::filesystem;
    std::vector<Item> items;
    auto add = [&](Kind kind, const fs::path& full, const std::string& path) {
        std::error_code ec;
        uint64_t size = fs::file_size(full, ec);
        // On failure file_size returns the largest possible value, so ec turns it into 0 first. A
        // file of 3000 bytes weighs 16384, one of 50000 bytes weighs 50000.
        items.push_back({kind, path, std::max<uint64_t>(ec ? 0 : size, MIN_WEIGHT)});
    };
    for (const Entry& e : entries_) {
        std::string where = file_ + ": preload: " + kindName(e.kind) + ": '" + e.path + "': ";
        fs::path full = Assets::path(e.path);
        std::error_code ec;
        // back() is allowed here because fromScene lets no empty path into entries_.
        if (e.path.back() != '/') {
            if (fs::is_regular_file(full, ec)) add(e.kind, full, e.path);
            else problems.push_back(where + "no such file");
            continue;
        }
        if (!fs::is_directory(full, ec)) {
            problems.push_back(where + "no such folder");
            continue;
        }
        std::vector<std::string> found;
        // Each path is rebuilt as the entry plus the relative part with '/' separators: "sounds/"
        // and ui/click.wav give "sounds/ui/click.wav", the form a single-file entry has, so both
        // give the same key().
        for (auto& f : fs::recursive_directory_iterator(full, ec))
            if (f.is_regular_file(ec) && isOfKind(info(e.kind), f.path().filename().string()))
                found.push_back(e.path + fs::relative(f.path(), full, ec).generic_string());
        std::sort(found.begin(), found.end());  // the same order on every machine
        for (auto& path : found) add(e.kind, Assets::path(path), path);
    }
    return items;
}

}  // namespace zv
