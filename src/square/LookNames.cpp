/*
 * Reads the three look tables and answers the stored choice and the name for an id. load empties
 * the tables, then checks each table and item by itself, so that a bad one is counted and logged
 * while the others still load. Lookups pick the table by the number of its Kind.
 */
#include "square/LookNames.h"

#include "platform/core/Assets.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/scene/FieldReader.h"
#include "progress/Prefs.h"

namespace zv {

namespace {

// The order must match Kind's values, since load fills tables_ by this index and table() reads it
// by Kind.
constexpr const char* TABLE_KEYS[] = {"characters", "trails", "shields"};

void contentError(const std::string& file, const std::string& where, const std::string& what) {
    Content::countError();
    Log::error("{}: {}: {}", file, where, what);
}

}  // namespace

void LookNames::load(const std::string& file) {
    // Emptied before the file is read, so a failed reload leaves no names from the earlier one.
    tables_ = {};
    const std::string path = Assets::path(file);
    auto j = loadJsonFile(path);
    if (!j) {
        Content::countError();
        return;
    }
    if (!j->is_object()) {
        contentError(path, "looks", "expected an object with \"characters\", \"trails\" and \"shields\"");
        return;
    }
    for (size_t k = 0; k < tables_.size(); k++) {
        const char* key = TABLE_KEYS[k];
        auto it = j->find(key);
        if (it == j->end() || !it->is_object()) {
            contentError(path, key, "expected an object with \"defaultItemId\" and \"items\"");
            continue;
        }
        Table& t = tables_[k];
        ContentContext ctx{path, key, nullptr, nullptr};
        FieldReader r(*it, ctx, "looks");
        // The default id is read before the items are checked, so it holds even when the list is
        // refused; without one it stays 0.
        int id = t.defaultItemId;
        r.read("defaultItemId", id);
        t.defaultItemId = id;
        const Json* items = r.raw("items");
        if (!items || !items->is_array()) {
            r.error("items", "a list of {\"id\": int, \"name\": text}");
            continue;
        }
        for (size_t i = 0; i < items->size(); i++) {
            const Json& item = (*items)[i];
            const std::string where = std::string(key) + ".items[" + std::to_string(i) + "]";
            // The order counts: the object and its key are tested before the value is read.
            if (!item.is_object() || !item.contains("id") || !item["id"].is_number_integer() ||
                !item.contains("name") || !item["name"].is_string()) {
                contentError(path, where, "expected {\"id\": int, \"name\": text}");
                continue;
            }
            // Taken as 64 bits so that an id such as 3000000000 is refused by the range test
            // instead of being cut to another number. Negative ids are refused too, which keeps
            // RANDOM_ID free.
            const int64_t itemId = item["id"].get<int64_t>();
            if (itemId < 0 || itemId > INT32_MAX) {
                contentError(path, where, "expected an id of 0 or more (-1 is the random choice)");
                continue;
            }
            // Duplicate ids are not refused; rawName returns the first one in the list.
            t.items.emplace_back(static_cast<int32_t>(itemId), item["name"].get<std::string>());
        }
    }
}

int32_t LookNames::selectedId(Kind kind) const {
    const int32_t fallback = table(kind).defaultItemId;
    switch (kind) {
        case Kind::Character: return Prefs::loadSelectedCharacterId(fallback);
        case Kind::Trail: return Prefs::loadSelectedTrailId(fallback);
        case Kind::Shield: return Prefs::loadSelectedShieldId(fallback);
    }
    return fallback;
}

std::string LookNames::rawName(Kind kind, int32_t id) const {
    // Answered before the search, as no table can hold this id.
    if (id == RANDOM_ID) return "Random";
    for (const auto& [itemId, name] : table(kind).items)
        if (itemId == id) return name;
    return "Unknown";
}

}  // namespace zv
