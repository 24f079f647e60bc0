#pragma once
// The seven skills bought with diamonds: each level's value sets an effect of the run (helmet hits,
// boost distance, zoom/magnet/rush durations, bomb range, backpack slots), and skills above level 0 make
// their pickups appear. A timed power-up raises every skill by one level. The tables are content
// (assets/content/skills.json).

#include "platform/scene/Component.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zv {

class SkillsModel : public Component {
    ZV_COMPONENT(SkillsModel)
public:
    enum class Skills : int32_t { Shield = 0, Boost = 1, Zoom = 2, Magnet = 3, GoldRush = 4, Bomb = 5, Backpack = 6 };
    static constexpr int SKILL_COUNT = 7;
    static const char* storedName(Skills s);

    struct SkillLevelDef {
        int32_t cost = 0;
        float value = 0;
        int32_t getIntValue() const;
    };
    struct SkillDef {
        std::optional<int32_t> level;
        std::string name;
        std::string description;
        std::vector<SkillLevelDef> levels;
        bool poweredUp = false;  // the level includes a running power-up's bonus
        int32_t getLevel() const { return level.value_or(0); }
        int32_t getRealLevel() const { return poweredUp ? getLevel() - 1 : getLevel(); }
    };

    static int32_t shieldDurability;

    void load(FieldReader& r) override;
    void awake() override;
    void update() override;

    SkillDef& getSkillDef(Skills s);
    int32_t getSkillLevel(Skills s) { return getSkillDef(s).getLevel(); }
    int32_t getSkillRealLevel(Skills s) { return getSkillDef(s).getRealLevel(); }
    const SkillLevelDef& getCurrentLevelDef(Skills s);
    const SkillLevelDef& getSkillLevelDef(Skills s, int32_t level);
    const SkillLevelDef& getNextLevelDef(Skills s);
    int32_t getUpgradeCost(Skills s);
    bool isMaxed(Skills s);
    void upgradeSkill(Skills s);

    int32_t getShieldDurability() { return getCurrentLevelDef(Skills::Shield).getIntValue(); }
    int32_t getBoostDistance() { return getCurrentLevelDef(Skills::Boost).getIntValue(); }
    int32_t getBombRange() { return getCurrentLevelDef(Skills::Bomb).getIntValue(); }
    float getZoomDuration() { return getCurrentLevelDef(Skills::Zoom).value; }
    float getMagnetDuration() { return getCurrentLevelDef(Skills::Magnet).value; }
    float getDiamondRushDuration() { return getCurrentLevelDef(Skills::GoldRush).value; }

    float getDiamondProbability() const { return diamondProbability; }
    float getBombProbability() { return getSkillLevel(Skills::Bomb) > 0 ? bombProbability : 0.0f; }
    float getMagnetProbability() { return getSkillLevel(Skills::Magnet) > 0 ? magnetProbability : 0.0f; }
    float getDiamondRushProbability() { return getSkillLevel(Skills::GoldRush) > 0 ? diamondRushProbability : 0.0f; }
    float getHelmetProbability() { return getSkillLevel(Skills::Shield) > 0 ? helmetProbability : 0.0f; }

    // When a run starts: the helmet's hits for this run.
    void setupParameters() { shieldDurability = getShieldDurability(); }
    void loadSkills();
    void saveSkills();
    void powerUpSkills();
    void powerUpSkillsEnd();
    bool isBoostActive() const { return boostTimestamp > 0; }
    // Seconds until the power-up ends; 0 when none runs.
    int64_t getBoostExpiresIn() const;
    int32_t getPowerUpCost() const { return powerUpCost; }

    int32_t powerUpCost = 100;
    int32_t boostDurationMinutes = 30;
    int64_t boostTimestamp = 0;
    float diamondProbability = 0;
    float bombProbability = 0;
    float magnetProbability = 0;
    float diamondRushProbability = 0;
    float helmetProbability = 0;
    std::array<SkillDef, SKILL_COUNT> skillDefs;

    // The clock power-ups run on (Unix seconds); tests replace it.
    static int64_t (*now)();

private:
    void loadTable(const std::string& file);
    bool loaded_ = false;
    std::string tableFile_ = "content/skills.json";
};

}  // namespace zv
