/*
 * Loads the authored platform achievements from JSON and indexes them by androidId and by
 * category. load() empties the containers, checks each entry and passes the good ones to
 * addAchievement(), which fills the list and both indexes together. A bad entry is logged, counted
 * and skipped, so the others still load. The indexes hold raw pointers into the deque, so all
 * three containers are cleared together as well.
 */
#include "achievements/AchievementsFactory.h"

#include "platform/core/Assets.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/scene/FieldReader.h"

namespace zv {

namespace {

void contentError(const std::string& file, const std::string& where, const std::string& what) {
    Content::countError();
    Log::error("{}: {}: {}", file, where, what);
}

}  // namespace

void AchievementsFactory::clear() {
    achievements_.clear();
    achievementDict_.clear();
    achievementByCategory_.clear();
}

void AchievementsFactory::load(const std::string& file) {
    // Runs before the file is read, so a failed load leaves an empty list, not the earlier one.
    // Pointers taken from find() or byCategory() before a load dangle after it.
    clear();
    const std::string path = Assets::path(file);
    auto j = loadJsonFile(path);
    if (!j) {
        Content::countError();
        return;
    }
    const Json* list = j->is_object() && j->contains("achievements") ? &(*j)["achievements"] : nullptr;
    if (!list || !list->is_array()) {
        contentError(path, "achievements", "expected a list of achievements");
        return;
    }
    for (size_t i = 0; i < list->size(); i++) {
        const Json& item = (*list)[i];
        const std::string where = "achievements[" + std::to_string(i) + "]";
        // A missing key and a value that is not a string both read as "", so one emptiness test
        // covers both.
        auto text = [&](const char* key) -> std::string {
            auto it = item.find(key);
            return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        if (!item.is_object() || text("id").empty() || text("name").empty() || text("description").empty()) {
            contentError(path, where, "expected {\"id\", \"category\", \"value\", \"incremental\", \"name\", \"description\"}");
            continue;
        }
        AchievementModel m;
        m.id = text("id");
        m.androidId = text("androidId").empty() ? m.id : text("androidId");
        m.iosId = text("iosId").empty() ? m.id : text("iosId");
        m.nameKey = text("name");
        m.descriptionKey = text("description");
        auto category = AchievementEventTypes::fromName(text("category"));
        if (!category) {
            contentError(path, where + ".category", "expected an achievement event type's name, found \"" + text("category") + "\"");
            continue;
        }
        m.category = *category;
        auto value = item.find("value");
        // The range is tested in 64 bits, before the narrowing below: 3000000000 is refused here
        // instead of wrapping to a negative target. 5.0 is refused too, as it is not stored as an
        // integer.
        if (value == item.end() || !value->is_number_integer() || value->get<int64_t>() < 1 ||
            value->get<int64_t>() > INT32_MAX) {
            contentError(path, where + ".value", "expected a whole number of at least 1");
            continue;
        }
        m.value = static_cast<int32_t>(value->get<int64_t>());
        // Optional: an absent key keeps false, but a key of the wrong type drops the whole entry.
        if (auto inc = item.find("incremental"); inc != item.end()) {
            if (!inc->is_boolean()) {
                contentError(path, where + ".incremental", "expected true or false");
                continue;
            }
            m.incremental = inc->get<bool>();
        }
        // addAchievement() tests for a taken id as well; testing here lets the error name the file
        // and the entry. The first holder keeps the id.
        if (find(m.getAchievementId())) {
            contentError(path, where + ".id", "an id of its own: '" + m.getAchievementId() + "' is taken; this one is left out");
            continue;
        }
        if (!addAchievement(m)) Content::countError();
    }
}

bool AchievementsFactory::addAchievement(const AchievementModel& achievement) {
    if (achievement.value < 1) {
        Log::error("achievements: '{}' has a target of {}; it needs at least 1", achievement.id, achievement.value);
        return false;
    }
    if (achievementDict_.count(achievement.getAchievementId())) {
        Log::error("achievements: the id '{}' is taken; the second one is left out", achievement.getAchievementId());
        return false;
    }
    // A deque keeps references to its elements valid when it grows at the end, so both indexes can
    // store this address. A vector could move its elements and leave them dangling.
    AchievementModel& m = achievements_.emplace_back(achievement);
    m.status = false;
    achievementDict_[m.getAchievementId()] = &m;
    achievementByCategory_[m.category].push_back(&m);
    return true;
}

AchievementModel* AchievementsFactory::find(const std::string& androidId) {
    auto it = achievementDict_.find(androidId);
    return it == achievementDict_.end() ? nullptr : it->second;
}

// The shared empty vector gives an unknown category something valid to refer to, without inserting
// a key.
const std::vector<AchievementModel*>& AchievementsFactory::byCategory(AchievementEventType category) const {
    static const std::vector<AchievementModel*> none;
    auto it = achievementByCategory_.find(category);
    return it == achievementByCategory_.end() ? none : it->second;
}

}  // namespace zv
