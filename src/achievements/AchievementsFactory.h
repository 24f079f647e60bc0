#pragma once
// The authored list of platform achievements, by id and by category (in authored order), read from
// assets/content/achievements.json ("achievements": [{"id", "category", "value", "incremental", "name",
// "description"}, ...]; "androidId" and "iosId" when the platform's differ from "id").

#include "achievements/AchievementModel.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace zv {

class AchievementsFactory {
public:
    // Reads the list (a path under the assets folder). A malformed entry is a content error (logged with
    // the file and its place) and left out.
    void load(const std::string& file = "content/achievements.json");
    // Forgets every model (a list of one's own follows: tests).
    void clear();
    // Adds one model; false (logged) for an id already taken or a target below 1.
    bool addAchievement(const AchievementModel& achievement);

    // Every model, in authored order (stable: pointers to them stay valid).
    const std::deque<AchievementModel>& achievements() const { return achievements_; }
    // By androidId; nullptr for an unknown one.
    AchievementModel* find(const std::string& androidId);
    // The models of a category in authored order (empty for a category nobody authored).
    const std::vector<AchievementModel*>& byCategory(AchievementEventType category) const;

private:
    std::deque<AchievementModel> achievements_;
    std::map<std::string, AchievementModel*> achievementDict_;
    std::map<AchievementEventType, std::vector<AchievementModel*>> achievementByCategory_;
};

}  // namespace zv
