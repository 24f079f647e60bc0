/*
 * Works out the path of the folder for shared pictures; it neither creates the folder nor checks
 * that it exists. resolve tries its sources in a fixed order and returns the first that gives an
 * answer, with fromUserDirs parsing the desktop's user-dirs file as one of them.
 */
#include "share/PicturesFolder.h"

#include "platform/core/Log.h"
#include "platform/services/App.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zv::PicturesFolder {

namespace {
// Empty means no override, so setOverride("") removes an earlier one.
std::string flagFolder;

// An unset variable and an empty one look the same to callers.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// "/pics//" becomes "/pics", while a lone "/" stays as it is.
std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}
}  // namespace

void setOverride(std::string folder) { flagFolder = std::move(folder); }

// The first line that sets the key decides, even when its value is unusable. With home "/home/a",
// "$HOME/Pics" gives "/home/a/Pics", while "$HOMES/Pics" and relative paths give nothing.
std::optional<std::string> fromUserDirs(const std::string& text, const std::string& home) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        const std::string key = "XDG_PICTURES_DIR=";
        if (line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) value.pop_back();
        // The length check comes first: a single quote mark is both front and back, and size() - 2
        // would wrap around.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::nullopt;
        value = value.substr(1, value.size() - 2);
        // The format allows exactly two shapes; anything else is not a folder we could trust.
        if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
            // Without a home, "$HOME/Pics" would turn into "/Pics" at the root of the disk.
            if (home.empty()) return std::nullopt;
            return withoutTrailingSlash(home + value.substr(5));
        }
        if (!value.empty() && value.front() == '/') return withoutTrailingSlash(value);
        return std::nullopt;
    }
    return std::nullopt;
}

std::string resolve() {
    if (!flagFolder.empty()) return withoutTrailingSlash(flagFolder);
    if (std::string v = env("XDG_PICTURES_DIR"); !v.empty()) return withoutTrailingSlash(v);
    // Headless runs stop here, before the player's own folders are considered; the override and
    // the variable still win over this.
    if (App::isHeadless()) return App::dataDir() + "pictures";
    const std::string home = env("HOME");
    std::string config = env("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    if (!config.empty()) {
        const std::string file = config + "/user-dirs.dirs";
        // A file that cannot be opened is passed over silently; the log line is for one that was
        // read but gave no folder.
        if (std::ifstream in{file}) {
            std::stringstream text;
            text << in.rdbuf();
            if (auto dir = fromUserDirs(text.str(), home)) return *dir;
            Log::info("share: {} names no pictures folder we can use; ~/Pictures it is", file);
        }
    }
    if (!home.empty()) return home + "/Pictures";
    // No home at all (a service account): the data folder is the one place known to be ours.
    return App::dataDir() + "pictures";
}

}  // namespace zv::PicturesFolder
