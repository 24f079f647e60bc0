#pragma once
// Experience levels: the running XP total (stored "userXp") against an authored level table
// (assets/content/levels_xp.json), the level whose reward is owed (stored "give_level_reward"), and the
// grant of that reward.
//
// One manager serves the program: an app session service (the first constructed wins). Main thread only.
//
// The owed reward is granted, and the debt cleared, in one store transaction: a quit at any moment
// leaves either both undone (the reward is owed still) or both done, so a level pays exactly once. At
// the top level there is no next level: getNextXp() is 0 and isMaxed() is true; more XP is counted but
// raises nothing.

#include "platform/scene/Signal.h"
#include "progression/LevelModel.h"
#include "progression/RewardModel.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zv {

class CharactersModel;
class TrailsModel;
class ShieldVisualModel;
class DiamondsModel;

class LevelManager {
public:
    // Where rewards go: the scene's looks catalogues and wallet. A missing one cannot take its reward.
    struct Catalogues {
        CharactersModel* characters = nullptr;
        TrailsModel* trails = nullptr;
        ShieldVisualModel* shields = nullptr;
        DiamondsModel* diamonds = nullptr;
        // The current scene's.
        static Catalogues fromScene();
    };
    // What a grant handed out: the reward actually given (the special reward when a random one found
    // nothing left) and, for an item, its name and picture.
    struct Granted {
        int32_t levelNo = 0;
        RewardModel reward;
        RewardObject item;
    };

    // Raised by the missions screen each time a reward star lands.
    Signal<> updateLevelStats;
    int32_t fakeXpValue = 1;
    int32_t maxLevel = 50;
    float levelFactor = 1.4143f;
    RewardModel specialReward{RewardModel::RewardType::DIAMONDS, 50};
    bool isClaimMissionFinished = true;
    bool buttonsLocked = false;

    // Reads the table (a path under the assets folder; a malformed table is a content error and the
    // curve's levels take its place), then the stored XP and debt; registers with the app.
    explicit LevelManager(const std::string& file = "content/levels_xp.json");
    ~LevelManager();
    LevelManager(const LevelManager&) = delete;
    LevelManager& operator=(const LevelManager&) = delete;

    void loadTable(const Json& content, const std::string& file);
    // Reads "userXp" and "give_level_reward" again.
    void loadStored();

    // The total XP at which level n is reached on the curve.
    static int32_t xpForLevel(int32_t n, float levelFactor);
    // Fills the table from the curve, each level with the default reward.
    void generateLevels();

    // Adds xp (negative is ignored) and saves it; true when the level rose, which books its reward (only
    // the highest of several levels passed at once).
    bool addXp(int32_t xp);
    void addFakeXP() { addXp(fakeXpValue); }
    int32_t currentXp() const { return currentXp_; }
    // Sets the total without re-evaluating the level (the cloud restore's), saved.
    void setCurrentXp(int32_t xp);

    const LevelModel& currentLevel() const { return levels_[currentIndex_]; }
    const LevelModel& nextLevel() const { return levels_[nextIndex_]; }
    bool isMaxed() const { return currentIndex_ == nextIndex_; }
    // XP gathered within the current level, and the current level's span (0 at the top).
    int32_t getActualXp() const { return currentXp_ - currentLevel().xp; }
    int32_t getNextXp() const { return nextLevel().xp - currentLevel().xp; }
    const LevelModel* levelById(int32_t levelNo) const;
    const std::vector<LevelModel>& levels() const { return levels_; }
    const RewardSetModel* getRewardSetById(int32_t setId) const;

    int32_t giveLevelReward() const { return giveLevelReward_; }
    void bookLevelReward(int32_t levelNo);
    void unBookLevelReward() { bookLevelReward(0); }
    // Grants the owed level's first reward into catalogues and clears the debt, both in one store
    // transaction; none when nothing is owed. A random item with nothing left locked gives
    // specialReward (diamonds) instead.
    std::optional<Granted> grantLevelReward(const Catalogues& catalogues);
    // The reward a level gives: its first, or the special reward for a level without one (or none).
    const RewardModel& rewardOf(const LevelModel* level) const;
    void clean() { levelById_.clear(); }

private:
    void findLevels();
    RewardObject grantItem(const RewardModel& reward, const Catalogues& c, bool& showSpecialReward);

    std::vector<LevelModel> levels_;
    std::map<int32_t, size_t> levelById_;
    std::vector<RewardSetModel> rewardSets_;
    int32_t currentXp_ = 0;
    size_t currentIndex_ = 0;
    size_t nextIndex_ = 0;
    int32_t giveLevelReward_ = 0;
    bool registered_ = false;
};

}  // namespace zv
