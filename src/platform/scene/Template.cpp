/*
 * Turns JSON into object descriptions and keeps the named templates built from them. Loading walks
 * a folder in sorted order, and each file goes through add(), which parses it from the root object
 * down through its children and stores the result in one shared table. A bad field is logged,
 * counted and left unset while parsing goes on. Names of nested templates are only recorded here,
 * so a template may refer to one that loads later.
 */
#include "platform/scene/Template.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/core/Log.h"

#include <filesystem>

namespace zv {

namespace {

// Takes two or three numbers; a missing third becomes 0, so [3, 4] gives (3, 4, 0).
std::optional<Vec3> readVec3(const Json& v) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3) return std::nullopt;
    for (auto& e : v)
        if (!e.is_number()) return std::nullopt;
    return Vec3{v[0].get<float>(), v[1].get<float>(), v.size() > 2 ? v[2].get<float>() : 0.0f};
}

void contentError(const std::string& file, const std::string& path, const std::string& what) {
    Content::countError();
    Log::error("{}: object '{}': {}", file, path, what);
}

}  // namespace

// Fields absent from the JSON stay unset instead of getting a default, which lets an override be
// told from a value that was not given. Anything but a JSON object yields a description with only
// its file filled in.
ObjectDesc parseObjectDesc(const Json& j, const std::string& file, const std::string& path) {
    ObjectDesc desc;
    desc.file = file;
    if (!j.is_object()) {
        contentError(file, path, "expected an object ({...})");
        return desc;
    }
    if (auto it = j.find("template"); it != j.end()) {
        if (it->is_string()) desc.templateName = *it;
        else contentError(file, path, "field 'template': expected a template name (text)");
    }
    if (auto it = j.find("name"); it != j.end()) {
        if (it->is_string()) desc.name = *it;
        else contentError(file, path, "field 'name': expected text");
    }
    if (desc.name.empty()) desc.name = desc.templateName.empty() ? "Object" : desc.templateName;
    // Errors from here on name the object itself, such as Brick/Shadow; the two checks above run
    // before the name is known and can only give the parent's path.
    std::string here = path.empty() ? desc.name : path + "/" + desc.name;

    if (auto it = j.find("tag"); it != j.end()) {
        if (it->is_string()) desc.tag = it->get<std::string>();
        else contentError(file, here, "field 'tag': expected text");
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean()) desc.active = it->get<bool>();
        else contentError(file, here, "field 'active': expected true or false");
    }
    if (auto it = j.find("pauseMode"); it != j.end()) {
        // Text that names no mode and a value that is not text both end up empty, so one error
        // covers both.
        std::optional<PauseMode> mode = it->is_string() ? pauseModeFromName(it->get<std::string>()) : std::nullopt;
        if (mode) desc.pauseMode = *mode;
        else contentError(file, here, "field 'pauseMode': expected \"inherit\", \"pausable\", \"physics\" or \"always\"");
    }
    if (auto it = j.find("position"); it != j.end()) {
        if (auto v = readVec3(*it)) desc.position = *v;
        else contentError(file, here, "field 'position': expected [x, y] or [x, y, z]");
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        if (it->is_number()) desc.rotation = it->get<float>();
        else contentError(file, here, "field 'rotation': expected degrees (a number)");
    }
    if (auto it = j.find("scale"); it != j.end()) {
        // A single number scales both axes: 2 gives (2, 2). In a list of three the last is
        // dropped.
        if (it->is_number()) desc.scale = Vec2{it->get<float>(), it->get<float>()};
        else if (auto v = readVec3(*it)) desc.scale = v->xy();
        else contentError(file, here, "field 'scale': expected a number or [x, y]");
    }
    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) {
            contentError(file, here, "field 'components': expected a list");
        } else {
            for (auto& c : *it) {
                // The order of the tests matters: "type" is looked up only in an object known to
                // have it. A bad component is skipped and the rest of the list is kept.
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    contentError(file, here, "a component: expected an object with a \"type\" text");
                    continue;
                }
                std::string type = c["type"];
                // Component types must be registered before any template or scene is parsed, or
                // their components are dropped here.
                if (!ComponentRegistry::contains(type)) {
                    contentError(file, here, "component type '" + type + "' is unknown");
                    continue;
                }
                // The component's whole JSON is kept; its fields are not checked at this point.
                desc.components.push_back({type, c});
            }
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) contentError(file, here, "field 'children': expected a list");
        else
            for (auto& ch : *it) desc.children.push_back(parseObjectDesc(ch, file, here));
    }
    return desc;
}

namespace Templates {
namespace {
// Created on first use, so it does not depend on the order in which globals are initialised.
std::map<std::string, std::unique_ptr<Template>>& table() {
    static std::map<std::string, std::unique_ptr<Template>> t;
    return t;
}
}  // namespace

// Replacing a template destroys the earlier one, so pointers to it from add() or find() dangle
// afterwards; clear() does the same to all of them.
const Template* add(const Json& j, const std::string& file) {
    std::string name;
    if (j.is_object() && j.contains("name") && j["name"].is_string()) name = j["name"];
    if (name.empty()) name = std::filesystem::path(file).stem().string();
    auto t = std::make_unique<Template>(name, parseObjectDesc(j, file, ""));
    const Template* raw = t.get();
    table()[name] = std::move(t);
    return raw;
}

int loadDirectory(const std::string& dir) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        Log::error("templates: folder {} not found", dir);
        return 0;
    }
    std::vector<std::filesystem::path> files;
    for (auto& e : std::filesystem::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());  // the same order on every machine
    int loaded = 0;
    for (auto& f : files) {
        auto j = loadJsonFile(f.string());
        if (!j) {
            Content::countError();
            continue;
        }
        std::string name = j->is_object() && j->contains("name") && (*j)["name"].is_string()
                               ? (*j)["name"].get<std::string>()
                               : f.stem().string();
        // The later path in sorted order wins: b/Brick.json replaces a/Brick.json. Both count as
        // loaded, though the table holds one.
        if (table().count(name)) Log::warn("templates: {} redefines template '{}'", f.string(), name);
        add(*j, f.string());
        loaded++;
    }
    return loaded;
}

const Template* find(const std::string& name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : it->second.get();
}

void clear() { table().clear(); }
size_t count() { return table().size(); }

}  // namespace Templates
}  // namespace zv
