/*
 * Keeps one material per name in a table that is filled on demand, and sets their colours from a
 * JSON file through FieldReader.
 */
#include "platform/scene/Material.h"

#include "platform/scene/FieldReader.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"

#include <map>
#include <memory>

namespace zv::Materials {
namespace {
std::map<std::string, std::unique_ptr<Material>>& table() {
    static std::map<std::string, std::unique_ptr<Material>> t;
    return t;
}
}  // namespace

Material* get(const std::string& name) {
    auto& t = table();
    auto it = t.find(name);
    if (it != t.end()) return it->second.get();
    auto m = std::make_unique<Material>(name);
    Material* raw = m.get();
    // The map owns the material through a unique_ptr, so later insertions do not move it and the
    // raw pointer stays good.
    t.emplace(name, std::move(m));
    return raw;
}

void loadColors(const std::string& file) {
    auto j = loadJsonFile(file);
    if (!j) return;
    if (!j->is_object()) {
        Content::countError();
        Log::error("{}: expected an object of material colours", file);
        return;
    }
    ContentContext ctx{file, "materials", nullptr, nullptr};
    FieldReader r(*j, ctx, "Materials");
    for (auto& [name, value] : j->items()) {
        Color c = Color::white();
        // read returns no result, so a changed error count is the sign of failure. A bad entry
        // then neither creates a material nor alters an existing one.
        int before = Content::errorCount();
        r.read(name.c_str(), c);
        if (Content::errorCount() == before) get(name)->setColor(c);
    }
}

}  // namespace zv::Materials
