/*
 * Turns a trail's authored text into a scene template on demand. Reading stores only the text; the
 * first getPrefab() call looks it up and keeps the outcome, found or not, for the calls after it.
 */
#include "looks/TrailData.h"

#include "platform/core/Assets.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/Template.h"

#include <filesystem>

namespace zv {

void TrailData::readKindFields(FieldReader& r) { r.read("trail", prefab); }

const Template* TrailData::getPrefab() const {
    if (looked_) return resolved_;
    looked_ = true;
    // An empty text is a valid choice, so it gives nullptr without counting an error.
    if (prefab.empty()) return nullptr;
    std::string templateName = prefab;
    const std::string suffix = ".json";
    // The length test keeps the subtraction from wrapping, and leaves a bare ".json" to be looked
    // up as a template name.
    if (prefab.size() > suffix.size() && prefab.compare(prefab.size() - suffix.size(), suffix.size(), suffix) == 0) {
        // A template file is known by the name it gives itself, else by its file name (as the scene's
        // templates are loaded).
        const std::string file = Assets::path(prefab);
        auto j = loadJsonFile(file);
        if (!j) {
            Content::countError();
            return nullptr;
        }
        // "templates/trails/Sparks.json" without a text "name" inside gives the stem, "Sparks".
        templateName = j->is_object() && j->contains("name") && (*j)["name"].is_string()
                           ? (*j)["name"].get<std::string>()
                           : std::filesystem::path(prefab).stem().string();
    }
    resolved_ = Templates::find(templateName);
    if (!resolved_) {
        Content::countError();
        Log::error("looks: the trail '{}' names '{}', which is not a loaded template; the square keeps its own trail",
                   name, prefab);
    }
    return resolved_;
}

}  // namespace zv
