#pragma once
// Templates: objects with their components and fields, children and nested templates, authored as JSON
// under assets/templates/ and instantiated by the scene.
//
// {
//   "name": "Brick", "tag": "brick", "active": true, "pauseMode": "pausable",
//   "position": [0, 0, 0], "rotation": 0, "scale": [1, 1],
//   "components": [ { "type": "SpriteRenderer", "shape": "rect", "size": [5.4, 1.6], "material": "foreground" } ],
//   "children": [ { "name": "Shadow", ... }, { "template": "Spikes", "position": [0, 1] } ]
// }
//
// A child (or a scene object) that names "template" is that template, with its name, tag, active flag,
// position, rotation and scale overridden where given, and any further components or children added.
// "pauseMode" is "inherit" (the default), "pausable", "physics" or "always" (see PauseMode.h).

#include "platform/core/Json.h"
#include "platform/core/Math.h"
#include "platform/scene/PauseMode.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zv {

struct ObjectDesc {
    std::string name;
    std::optional<std::string> tag;
    std::optional<bool> active;
    std::optional<Vec3> position;
    std::optional<float> rotation;
    std::optional<Vec2> scale;
    std::optional<PauseMode> pauseMode;
    std::string templateName;  // a nested template, or empty
    struct ComponentDesc {
        std::string type;
        Json fields;
    };
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
    std::string file;  // where it was authored, for error lines
};

class Template {
public:
    Template(std::string name, ObjectDesc root) : name_(std::move(name)), root_(std::move(root)) {}
    const std::string& name() const { return name_; }
    const ObjectDesc& root() const { return root_; }

private:
    std::string name_;
    ObjectDesc root_;
};

// Parses one object of a template or scene file. Errors name the file and the object; a malformed part
// is left out, never thrown.
ObjectDesc parseObjectDesc(const Json& j, const std::string& file, const std::string& path);

namespace Templates {
// Loads every *.json below dir (recursively); a template's name is its "name", else its file name.
// Returns the number loaded; files that cannot be read are logged and skipped.
int loadDirectory(const std::string& dir);
// Adds or replaces one template from JSON (tests, and generated content).
const Template* add(const Json& j, const std::string& file);
const Template* find(const std::string& name);
void clear();
size_t count();
}  // namespace Templates

}  // namespace zv
