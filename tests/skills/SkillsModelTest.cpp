// Skill levels from the shipped table: values, costs, the power-up and its end, pickup weights.

#include "skills/SkillsModel.h"
#include "run/GameModel.h"
#include "platform/core/Assets.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/Settings.h"
#include "progress/Prefs.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// The time the model sees, in seconds; tests move it forward instead of waiting.
int64_t fakeNow = 1'800'000'000;
int64_t clock() { return fakeNow; }

class SkillsModelTest : public ::testing::Test {
protected:
    // fakeNow is set back because tests advance it, and the store is opened in memory so that no
    // settings file is involved.
    void SetUp() override {
        Settings::store().openInMemory();
        SkillsModel::now = &clock;
        fakeNow = 1'800'000'000;
    }
    // SkillsModel::now is static and outlives the test, so the real clock is put back for whatever
    // runs next in the process.
    void TearDown() override { SkillsModel::now = &GameModel::getCurrentTimestamp; }
    SkillsModel* model(Scene& scene) { return scene.createObject("Skills")->addComponent<SkillsModel>(); }
    using S = SkillsModel::Skills;
};

TEST_F(SkillsModelTest, LevelsReadTheirTableEntriesAndAPowerUpAddsOne) {
    // Saved before the model is created, which then starts from these levels. They are the tops of
    // their skills: 3 for the shield, 1 for the backpack.
    Prefs::saveSkillLevel("shield", 3);
    Prefs::saveSkillLevel("backpack", 1);
    Scene scene;
    SkillsModel* m = model(scene);
    EXPECT_TRUE(m->isMaxed(S::Shield));
    EXPECT_TRUE(m->isMaxed(S::Backpack));
    EXPECT_FALSE(m->isMaxed(S::Magnet));
    float shield3 = m->getCurrentLevelDef(S::Shield).value;
    EXPECT_EQ(m->getSkillDef(S::Backpack).getLevel(), 1);
    EXPECT_EQ(m->getBombProbability(), 0.0f) << "no bombs at bomb level 0";

    m->powerUpSkills();
    EXPECT_EQ(m->getSkillLevel(S::Shield), 4) << "entry 4 is reached only in a power-up";
    EXPECT_GT(m->getCurrentLevelDef(S::Shield).value, shield3);
    EXPECT_EQ(m->getSkillRealLevel(S::Shield), 3);
    // The cost follows the bought level, 3, and not the 4 that the power-up shows.
    EXPECT_EQ(m->getUpgradeCost(S::Shield), m->getSkillLevelDef(S::Shield, 3).cost);
    EXPECT_EQ(m->getSkillDef(S::Backpack).getLevel(), 2) << "two slots for a maxed backpack in a power-up";
    EXPECT_GT(m->getBombProbability(), 0.0f) << "every pickup can appear during a power-up";
    EXPECT_EQ(Prefs::loadSkillLevel("shield"), 3) << "the stored level stays the bought one";

    // An hour later, closed and opened again: the power-up has run out.
    fakeNow += 3600;
    // A second model on the same store, as after a restart. The checks hold only while the shipped
    // power-up lasts no more than 3600 s.
    Scene again;
    SkillsModel* m2 = model(again);
    EXPECT_EQ(m2->getSkillLevel(S::Shield), 3);
    EXPECT_FALSE(m2->isBoostActive());
}

TEST_F(SkillsModelTest, APowerUpEndingMidRunDropsTheBonusOnce) {
    Scene scene;
    SkillsModel* m = model(scene);
    m->powerUpSkills();
    EXPECT_EQ(m->getSkillLevel(S::Magnet), 1);
    // Lands exactly on the end of the power-up, which already counts as over.
    fakeNow += m->boostDurationMinutes * 60;
    m->update();
    EXPECT_EQ(m->getSkillLevel(S::Magnet), 0);
    // A second update must not take the bonus away again, which would leave the level below 0.
    m->update();
    EXPECT_EQ(m->getSkillLevel(S::Magnet), 0);
}

// Halves go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4; rounding halves up would give 3
// for the first. These halves are exact in a float, so the cases really test the tie.
TEST_F(SkillsModelTest, IntegerEffectsRoundHalvesToEven) {
    struct Case {
        float value;
        int expected;
    } cases[] = {{2.5f, 2}, {1.5f, 2}, {3.5f, 4}, {2.4f, 2}, {0.6f, 1}};
    // The extra parentheses keep the comma inside the braces from being read as a separator of
    // macro arguments.
    for (auto& c : cases) EXPECT_EQ((SkillsModel::SkillLevelDef{0, c.value}.getIntValue()), c.expected) << c.value;
}

TEST_F(SkillsModelTest, ShippedBoostDistancesLandOnTheEvenGridBeyondTheGeneratedLines) {
    Scene scene;
    SkillsModel* m = model(scene);
    // Level 4 is the entry reached only in a power-up, so it is checked along with the bought
    // ones.
    for (int level = 0; level <= 4; level++) {
        int lines = m->getSkillLevelDef(S::Boost, level).getIntValue();
        // 0 is accepted as no boost at all; otherwise 16 and 18 pass, while 17 is off the grid and
        // 14 too short.
        EXPECT_TRUE(lines == 0 || (lines % 2 == 0 && lines >= 16)) << "level " << level << ": " << lines;
    }
}

}  // namespace
}  // namespace zv
