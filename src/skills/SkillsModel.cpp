/*
 * Joins two sources per skill: the level table, read from content in awake(), and the player's
 * levels, read from Prefs at the first access through getSkillDef() or powerUpSkills(). Lookups
 * take the current level, power-up bonus included, and clamp it into the table. A power-up adds
 * one to each level in memory and marks it, while storage receives the real levels and the end
 * time; update() takes the bonus off when that time comes.
 */
#include "skills/SkillsModel.h"

#include "platform/core/Assets.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "progress/Prefs.h"
#include "run/GameModel.h"

#include <algorithm>
#include <cmath>

namespace zv {

ZV_REGISTER_COMPONENT(SkillsModel)

int32_t SkillsModel::shieldDurability = 0;
int64_t (*SkillsModel::now)() = &GameModel::getCurrentTimestamp;

namespace {
// Static, so that getSkillLevelDef() can return a reference that stays valid for a skill without
// levels.
const SkillsModel::SkillLevelDef& emptyLevel() {
    static const SkillsModel::SkillLevelDef none{};
    return none;
}
}  // namespace

// These strings are both the keys of the content table and the names under which levels are saved,
// so changing one loses the players' level of that skill.
const char* SkillsModel::storedName(Skills s) {
    switch (s) {
        case Skills::Shield: return "shield";
        case Skills::Boost: return "boost";
        case Skills::Zoom: return "zoom";
        case Skills::Magnet: return "magnet";
        case Skills::GoldRush: return "diamond_rush";
        case Skills::Bomb: return "bomb";
        case Skills::Backpack: return "backpack";
    }
    return "shield";
}

int32_t SkillsModel::SkillLevelDef::getIntValue() const {
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    return static_cast<int32_t>(std::nearbyint(value));
}


void SkillsModel::load(FieldReader& r) { r.read("table", tableFile_); }

void SkillsModel::awake() {
    gameObject().scene().addService(*this);
    loadTable(tableFile_);
}

void SkillsModel::loadTable(const std::string& assetFile) {
    std::string file = Assets::path(assetFile);
    auto j = loadJsonFile(file);
    if (!j || !j->is_object()) {
        Content::countError();
        Log::error("{}: expected the skills table (an object); every skill stays at level values 0", file);
        return;
    }
    ContentContext ctx{file, "skills", nullptr, nullptr};
    FieldReader r(*j, ctx, "SkillsModel");
    r.read("powerUpCost", powerUpCost);
    r.read("boostDurationMinutes", boostDurationMinutes);
    r.read("diamondProbability", diamondProbability);
    r.read("bombProbability", bombProbability);
    r.read("magnetProbability", magnetProbability);
    r.read("diamondRushProbability", diamondRushProbability);
    r.read("helmetProbability", helmetProbability);
    for (int k = 0; k < SKILL_COUNT; k++) {
        Skills s = static_cast<Skills>(k);
        auto it = j->find(storedName(s));
        SkillDef& def = skillDefs[static_cast<size_t>(k)];
        if (it == j->end() || !it->is_object()) {
            r.error(storedName(s), "the skill's table (an object with \"levels\")");
            // The skill keeps an empty table and its lookups give cost 0 and value 0; the other
            // skills still load.
            continue;
        }
        ContentContext sctx{file, std::string("skills.") + storedName(s), nullptr, nullptr};
        FieldReader sr(*it, sctx, "SkillDef");
        sr.read("name", def.name);
        sr.read("description", def.description);
        const Json* levels = sr.raw("levels");
        // Five because real levels end at 3 and a power-up adds one. A wrong count is reported,
        // yet the levels that are there are still read.
        if (!levels || !levels->is_array() || levels->size() != 5) {
            sr.error("levels", "five levels, 0 to 4");
        }
        if (levels && levels->is_array())
            for (size_t n = 0; n < levels->size(); n++) {
                ContentContext lctx{file, sctx.objectPath + ".levels[" + std::to_string(n) + "]", nullptr, nullptr};
                FieldReader lr((*levels)[n], lctx, "SkillLevelDef");
                SkillLevelDef l;
                lr.read("cost", l.cost);
                lr.read("value", l.value);
                // A boost lands on the even grid, on a line generated during the flight (beyond the
                // lines that exist when the offer is withdrawn): even distances of 16 or more only.
                int32_t lines = l.getIntValue();
                if (s == Skills::Boost && lines != 0 && (lines % 2 != 0 || lines < 16)) {
                    lr.error("value", "a boost distance of 0 or an even number of lines from 16 on");
                    // Only the value is dropped, the cost stays: 17 and 14 become 0, 18 is kept.
                    l.value = 0;
                }
                def.levels.push_back(l);
            }
    }
}

void SkillsModel::loadSkills() {
    loaded_ = true;
    boostTimestamp = Prefs::loadSkillsBoostTimestamp();
    if (boostTimestamp > 0 && now() >= boostTimestamp) boostTimestamp = 0;  // ran out while closed
    for (int k = 0; k < SKILL_COUNT; k++) {
        SkillDef& def = skillDefs[static_cast<size_t>(k)];
        int32_t stored = Prefs::loadSkillLevel(storedName(static_cast<Skills>(k)));
        // The stored level is the real one, so the cap leaves out the bonus. With a power-up
        // running, a stored 3 becomes level 4 and a backpack's 1 becomes 2.
        int32_t maxReal = static_cast<Skills>(k) == Skills::Backpack ? 1 : 3;
        def.level = std::clamp(stored, 0, maxReal);
        def.poweredUp = boostTimestamp > 0;
        if (def.poweredUp) def.level = *def.level + 1;
    }
}

void SkillsModel::saveSkills() {
    // Real levels are saved because loadSkills() adds the bonus again; saving the raised level
    // would add it twice. The levels must be loaded first, since an unset one counts as 0.
    for (int k = 0; k < SKILL_COUNT; k++)
        Prefs::saveSkillLevel(storedName(static_cast<Skills>(k)), skillDefs[static_cast<size_t>(k)].getRealLevel());
    Prefs::saveSkillsBoostTimestamp(boostTimestamp);
}

SkillsModel::SkillDef& SkillsModel::getSkillDef(Skills s) {
    if (!loaded_) loadSkills();
    return skillDefs[static_cast<size_t>(s)];
}

const SkillsModel::SkillLevelDef& SkillsModel::getSkillLevelDef(Skills s, int32_t level) {
    SkillDef& def = getSkillDef(s);
    if (def.levels.empty()) return emptyLevel();
    // Clamped twice, to 0 to 4 and then to the levels read: level 4 of a table with three entries
    // gives the last one. Asking for the level after 4 gives 4 again.
    size_t idx = static_cast<size_t>(std::clamp(level, 0, 4));
    return def.levels[std::min(idx, def.levels.size() - 1)];
}

const SkillsModel::SkillLevelDef& SkillsModel::getCurrentLevelDef(Skills s) {
    return getSkillLevelDef(s, getSkillDef(s).getLevel());
}

const SkillsModel::SkillLevelDef& SkillsModel::getNextLevelDef(Skills s) {
    return getSkillLevelDef(s, getSkillDef(s).getLevel() + 1);
}

int32_t SkillsModel::getUpgradeCost(Skills s) {
    // Priced by the real level, so a power-up does not make the upgrade dearer: real level 1,
    // raised to 2, still pays the cost of level 2.
    return getSkillLevelDef(s, std::min(getSkillRealLevel(s) + 1, 3)).cost;
}

bool SkillsModel::isMaxed(Skills s) {
    return s == Skills::Backpack ? getSkillRealLevel(s) > 0 : getSkillRealLevel(s) > 2;
}

void SkillsModel::upgradeSkill(Skills s) {
    SkillDef& def = getSkillDef(s);
    // The bonus mark stays, so the real level rises with the raised one: 2 (real 1) becomes 3
    // (real 2).
    def.level = def.getLevel() + 1;
    saveSkills();
}

void SkillsModel::powerUpSkills() {
    // Loading comes first because it brings back the end time that the next check reads. A second
    // power-up during a running one neither extends it nor raises the levels again.
    if (!loaded_) loadSkills();
    if (isBoostActive()) return;
    // Minutes to seconds: 30 gives an end 1800 seconds from now.
    boostTimestamp = now() + static_cast<int64_t>(boostDurationMinutes) * 60;
    for (auto& def : skillDefs) {
        def.level = def.getLevel() + 1;
        def.poweredUp = true;
    }
    saveSkills();
}

void SkillsModel::powerUpSkillsEnd() {
    boostTimestamp = 0;
    for (auto& def : skillDefs) {
        // Only levels that carry the bonus lose one, so a second call takes nothing more away.
        if (!def.poweredUp) continue;
        def.level = std::max(0, def.getLevel() - 1);
        def.poweredUp = false;
    }
    saveSkills();
}

int64_t SkillsModel::getBoostExpiresIn() const {
    if (boostTimestamp <= 0) return 0;
    // The time can be over before update() has ended the power-up; the answer is then 0, not
    // negative.
    return std::max<int64_t>(0, boostTimestamp - now());
}

void SkillsModel::update() {
    if (isBoostActive() && now() >= boostTimestamp) powerUpSkillsEnd();
}

}  // namespace zv
