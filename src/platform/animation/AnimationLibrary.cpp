/*
 * Keeps one map from name to shared asset for each asset type and fills it on demand. A lookup
 * answers the stored pointer if there is one, and otherwise reads the JSON file, builds the item
 * and stores it. Items added from JSON go into the same maps, so later lookups by that name find
 * them without touching the disk.
 */
#include "platform/animation/AnimationLibrary.h"

#include "platform/core/Assets.h"
#include "platform/scene/FieldReader.h"
#include "platform/core/Log.h"

#include <unordered_map>

namespace zv {

namespace {

// The static is instantiated once per T, so a clip and a controller may share a name without
// colliding.
template <typename T>
std::unordered_map<std::string, std::shared_ptr<const T>>& table() {
    static std::unordered_map<std::string, std::shared_ptr<const T>> t;
    return t;
}

// Loads name from relative path on first use; an unreadable file is reported here and cached empty.
template <typename T>
std::shared_ptr<const T> get(const std::string& name, const std::string& relative, const char* what) {
    auto& t = table<T>();
    if (auto it = t.find(name); it != t.end()) return it->second;
    std::string file = Assets::path(relative);
    std::shared_ptr<const T> item;
    if (auto json = loadJsonFile(file)) {
        item = T::fromJson(*json, name, file);
    } else {
        Content::countError();
        Log::error("{}: {} '{}' cannot be loaded; it is left empty", file, what, name);
        item = std::make_shared<const T>(name);
    }
    t[name] = item;
    return item;
}

}  // namespace

std::shared_ptr<const AnimationClip> AnimationLibrary::clip(const std::string& name) {
    return get<AnimationClip>(name, "animations/" + name + ".json", "animation clip");
}

std::shared_ptr<const AnimationClip> AnimationLibrary::addClip(const std::string& name, const Json& json) {
    // No file stands behind this clip, so a description goes where get passes the file path.
    std::shared_ptr<const AnimationClip> c = AnimationClip::fromJson(json, name, "animation '" + name + "'");
    table<AnimationClip>()[name] = c;
    return c;
}

std::shared_ptr<const AnimationController> AnimationLibrary::controller(const std::string& name) {
    return get<AnimationController>(name, "animations/controllers/" + name + ".json", "animator controller");
}

std::shared_ptr<const AnimationController> AnimationLibrary::addController(const std::string& name, const Json& json) {
    std::shared_ptr<const AnimationController> c =
        AnimationController::fromJson(json, name, "animator controller '" + name + "'");
    table<AnimationController>()[name] = c;
    return c;
}

// Drops only the maps' own references: a clip or controller still held elsewhere lives on, and the
// next lookup reads its file again.
void AnimationLibrary::clear() {
    table<AnimationClip>().clear();
    table<AnimationController>().clear();
}

}  // namespace zv
