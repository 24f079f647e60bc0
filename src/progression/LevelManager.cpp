/*
 * Keeps the player's XP total, finds the level it reaches in a table read from JSON or computed
 * from a curve, and hands out the reward a level-up owes. Loading fills the table first and then
 * reads the stored total and debt, since the current and next level are indices into that table.
 * Gaining XP moves those indices and books the new level as a debt in Prefs; a later grant pays
 * the debt into the scene's catalogues and clears it. The table must rise in XP and hold at least
 * one level, because the search stops at the first level out of reach and the accessors index it
 * unchecked.
 */
#include "progression/LevelManager.h"

#include "looks/CharactersModel.h"
#include "looks/ShieldVisualModel.h"
#include "looks/TrailsModel.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/Services.h"
#include "platform/services/App.h"
#include "progress/DiamondsModel.h"
#include "progress/Prefs.h"

#include <algorithm>
#include <cmath>

namespace zv {
namespace {

// Unlocks and wears id in catalogue; the item's name and picture, or none when it has no such item.
template <typename Model>
std::optional<RewardObject> giveItem(Model* catalogue, int32_t id) {
    if (!catalogue) return std::nullopt;
    const auto* item = catalogue->getItemById(id);
    if (!item) return std::nullopt;
    // The lookup comes first so that an id the catalogue does not hold is neither unlocked nor
    // selected. Whether the item was still locked is not asked, so a specific item the player
    // already has counts as given.
    catalogue->unlockItem(id);
    catalogue->saveAndSelectItem(id);
    return RewardObject{item->name, item->sprite};
}

// None when the catalogue has no locked item to offer, which grantItem() turns into the special
// reward.
template <typename Model>
std::optional<RewardObject> giveRandomItem(Model* catalogue) {
    if (!catalogue) return std::nullopt;
    std::optional<int32_t> id = catalogue->getRandomLockedItemId();
    if (!id) return std::nullopt;
    return giveItem(catalogue, *id);
}

}  // namespace

LevelManager::Catalogues LevelManager::Catalogues::fromScene() {
    // Filled by position, so the order must stay that of the struct's fields: characters, trails,
    // shields, diamonds.
    return {findService<CharactersModel>(), findService<TrailsModel>(), findService<ShieldVisualModel>(),
            findService<DiamondsModel>()};
}

LevelManager::LevelManager(const std::string& file) {
    const std::string path = Assets::path(file);
    // loadTable() ends with loadStored() itself, so only the branch without a readable file has to
    // call it here.
    if (auto j = loadJsonFile(path)) loadTable(*j, path);
    else {
        generateLevels();
        loadStored();
    }
    // The result is kept so that the destructor removes the service only if this instance is the
    // one registered.
    registered_ = App::services().add(*this, {}, Services::Lifetime::Session);
}

LevelManager::~LevelManager() {
    if (registered_) App::services().remove(*this);
}

// Computes floor(n² / levelFactor²). With the default 1.4143 the divisor is about 2.0002, so level
// 3 starts at 4 XP (4.4995 floored) and level 10 at 49.
int32_t LevelManager::xpForLevel(int32_t n, float levelFactor) {
    const float f = static_cast<float>(n) * static_cast<float>(n) / (levelFactor * levelFactor);
    return static_cast<int32_t>(std::floor(f));
}

void LevelManager::generateLevels() {
    levels_.clear();
    // Level 1 is pinned to 0 because the curve alone need not give that: a levelFactor of 0.5
    // would put it at 1 / 0.25 = 4 XP, and a new player would stand below the first level.
    for (int32_t n = 1; n <= maxLevel; n++) levels_.emplace_back(n == 1 ? 0 : xpForLevel(n, levelFactor), n);
}

void LevelManager::loadTable(const Json& content, const std::string& file) {
    levels_.clear();
    rewardSets_.clear();
    if (!content.is_object()) Content::error(file, "expected an object with the levels");
    const Json empty = Json::object();
    // A root of another kind is read as an empty object: the settings keep their present values
    // and the levels come from the curve.
    const Json& c = content.is_object() ? content : empty;
    // Read ahead of the levels because generateLevels() uses it if the list turns out to be
    // unusable.
    if (c.contains("levelFactor")) {
        if (c["levelFactor"].is_number() && c["levelFactor"].get<float>() > 0) levelFactor = c["levelFactor"].get<float>();
        else Content::error(file, "levelFactor: expected a number above 0");
    }
    if (c.contains("specialReward")) {
        auto r = RewardModel::fromJson(c["specialReward"]);
        // It stands in for an item that cannot be given, so it must not be one itself.
        if (r && r->rewardType == RewardModel::RewardType::DIAMONDS) specialReward = *r;
        else Content::error(file, "specialReward: expected {\"type\": \"DIAMONDS\", \"value\": n}");
    }
    if (c.contains("rewardSets") && c["rewardSets"].is_array())
        for (const Json& s : c["rewardSets"]) {
            if (!s.is_object() || !s.contains("setId") || !s["setId"].is_number_integer()) {
                Content::error(file, "rewardSets: expected objects with a setId");
                continue;
            }
            rewardSets_.push_back({s["setId"].get<int32_t>(), s.value("characterId", 0), s.value("helmetId", 0),
                                   s.value("trailId", 0), s.value("name", std::string()), s.value("picture", std::string())});
        }
    bool ok = c.contains("levels") && c["levels"].is_array() && !c["levels"].empty();
    if (ok) {
        const Json& list = c["levels"];
        for (size_t k = 0; k < list.size() && ok; k++) {
            const Json& l = list[k];
            const int32_t n = static_cast<int32_t>(k) + 1;
            if (!l.is_object() || !l.contains("xp") || !l["xp"].is_number_integer()) ok = false;
            else {
                // The constructor leaves a default reward of 1 diamond in place, so a missing or
                // malformed reward costs only that reward, while a bad xp rejects the whole list.
                LevelModel level(l["xp"].get<int32_t>(), n);
                // Level 1 is where everyone starts; each level lies above the one before.
                if ((n == 1 && level.xp != 0) || (n > 1 && level.xp <= levels_.back().xp)) ok = false;
                if (l.contains("reward")) {
                    if (auto r = RewardModel::fromJson(l["reward"])) level.rewards = {*r};
                    else Content::error(file, "levels[" + std::to_string(k) + "].reward: not a reward; 1 diamond instead");
                }
                // Pushed even when the check above failed; the loop then ends and generateLevels()
                // clears the partial list.
                levels_.push_back(level);
            }
        }
        if (!ok) Content::error(file, "levels: expected [{\"xp\": 0, \"reward\": {...}}, ...], level 1 at 0 xp and rising");
    } else {
        Content::error(file, "levels: expected a list of levels");
    }
    // An accepted list sets maxLevel to its own length; otherwise the curve is filled up to the
    // maxLevel already set.
    if (ok) maxLevel = static_cast<int32_t>(levels_.size());
    else generateLevels();
    loadStored();
}

// Must run after each rebuild of levels_: the id map holds positions in that vector, and
// findLevels() needs both the table and the total in place.
void LevelManager::loadStored() {
    levelById_.clear();
    for (size_t k = 0; k < levels_.size(); k++) levelById_.emplace(levels_[k].levelNo, k);
    currentXp_ = std::max(Prefs::loadXp(), 0);
    findLevels();
    giveLevelReward_ = Prefs::loadGiveLevelReward();
}

// Takes the last level whose xp is within the total. With levels at 0, 1, 4 and 7 XP and a total
// of 5, the current index is 2 and the next is 3. At the top both indices are equal, which is what
// isMaxed() tests.
void LevelManager::findLevels() {
    currentIndex_ = 0;
    for (size_t k = 0; k < levels_.size(); k++) {
        if (levels_[k].xp > currentXp_) break;
        currentIndex_ = k;
    }
    nextIndex_ = currentIndex_ + 1 < levels_.size() ? currentIndex_ + 1 : currentIndex_;
}

bool LevelManager::addXp(int32_t xp) {
    const size_t last = currentIndex_;
    // Summed in 64 bits and capped, so a total of 2147483600 plus 100 stays at 2147483647 instead
    // of overflowing.
    currentXp_ = static_cast<int32_t>(std::min<int64_t>(int64_t(currentXp_) + std::max(xp, 0), INT32_MAX));
    Prefs::saveXp(currentXp_);
    findLevels();
    // XP that stays within a level, or is gained at the top, is saved but books nothing.
    if (currentIndex_ == last) return false;
    bookLevelReward(currentLevel().levelNo);
    return true;
}

// The level indices keep their old values until findLevels() runs again, through loadStored() or
// addXp().
void LevelManager::setCurrentXp(int32_t xp) {
    currentXp_ = std::max(xp, 0);
    Prefs::saveXp(currentXp_);
}

const LevelModel* LevelManager::levelById(int32_t levelNo) const {
    auto it = levelById_.find(levelNo);
    return it == levelById_.end() ? nullptr : &levels_[it->second];
}

// The first set wins if a setId occurs twice.
const RewardSetModel* LevelManager::getRewardSetById(int32_t setId) const {
    for (const RewardSetModel& s : rewardSets_)
        if (s.setId == setId) return &s;
    return nullptr;
}

// There is room for one debt: a new booking replaces the one before, and 0 stands for none.
void LevelManager::bookLevelReward(int32_t levelNo) {
    giveLevelReward_ = levelNo;
    Prefs::saveGiveLevelReward(levelNo);
}

RewardObject LevelManager::grantItem(const RewardModel& reward, const Catalogues& c, bool& showSpecialReward) {
    using T = RewardModel::RewardType;
    std::optional<RewardObject> given;
    switch (reward.rewardType) {
        case T::RANDOM_CHARACTER: given = giveRandomItem(c.characters); break;
        case T::RANDOM_TRAIL: given = giveRandomItem(c.trails); break;
        case T::RANDOM_HELMET: given = giveRandomItem(c.shields); break;
        case T::SPECIFIC_CHARACTER: given = giveItem(c.characters, reward.rewardValue); break;
        case T::SPECIFIC_TRAIL: given = giveItem(c.trails, reward.rewardValue); break;
        case T::SPECIFIC_HELMET: given = giveItem(c.shields, reward.rewardValue); break;
        case T::SET:
            if (const RewardSetModel* set = getRewardSetById(reward.rewardValue)) {
                // All three are given before the test below, so its short-circuit cannot skip one.
                // The set counts as given if at least one piece was.
                auto character = giveItem(c.characters, set->characterId);
                auto helmet = giveItem(c.shields, set->helmetId);
                auto trail = giveItem(c.trails, set->trailId);
                if (character || helmet || trail) given = RewardObject{set->name, set->sprite};
            } else {
                Log::error("LevelManager: no reward set {}", reward.rewardValue);
            }
            break;
        // Returns early so that showSpecialReward stays untouched; the diamonds themselves are
        // added by grantLevelReward().
        case T::DIAMONDS:
        case T::XP: return {};
    }
    // Nothing left to unlock (or an item the catalogues do not hold): the diamonds stand in for it.
    if (!given) showSpecialReward = true;
    return given.value_or(RewardObject{});
}

const RewardModel& LevelManager::rewardOf(const LevelModel* level) const {
    return level && !level->rewards.empty() ? level->rewards.front() : specialReward;
}

std::optional<LevelManager::Granted> LevelManager::grantLevelReward(const Catalogues& catalogues) {
    if (giveLevelReward_ <= 0) return std::nullopt;
    Granted granted;
    granted.levelNo = giveLevelReward_;
    const LevelModel* level = levelById(giveLevelReward_);
    if (!level) Log::error("LevelManager: level {} is owed a reward but the table has no such level", giveLevelReward_);
    granted.reward = rewardOf(level);
    // Opened before the first unlock and held until the function returns, so that the item, the
    // diamonds and the cleared debt belong to the same transaction.
    Prefs::Transaction together;
    bool showSpecialReward = false;
    granted.item = grantItem(granted.reward, catalogues, showSpecialReward);
    // Must precede the diamonds test: a random trail with none left to unlock becomes
    // specialReward here, 50 diamonds by default, and is then paid as such.
    if (showSpecialReward) granted.reward = specialReward;
    if (granted.reward.rewardType == RewardModel::RewardType::DIAMONDS && catalogues.diamonds)
        catalogues.diamonds->addDiamonds(granted.reward.rewardValue);
    unBookLevelReward();
    return granted;
}

}  // namespace zv
