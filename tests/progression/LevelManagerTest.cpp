// Experience levels on the real store: the curve's thresholds, levels gained and the reward owed, the
// top level reported as maxed, and the owed reward granted with its debt cleared in one transaction,
// so that it is paid exactly once whatever quits come between.

#include "looks/CharactersModel.h"
#include "looks/ShieldVisualModel.h"
#include "looks/TrailsModel.h"
#include "platform/core/Assets.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/store/Settings.h"
#include "progress/DiamondsModel.h"
#include "progress/Prefs.h"
#include "progression/LevelManager.h"
#include "support/HeadlessGame.h"
#include "support/LogCapture.h"
#include "support/RawDb.h"

#include <gtest/gtest.h>

#include <memory>

namespace zv {
namespace {

// Builds a table whose thresholds come from the curve, one level per reward starting at level 1.
// The special reward of 100 diamonds is what a grant turns into when the listed reward cannot be
// given.
Json table(const std::vector<Json>& rewards) {
    Json levels = Json::array();
    int32_t n = 1;
    for (const Json& r : rewards) levels.push_back({{"xp", LevelManager::xpForLevel(n++, 1.4143f)}, {"reward", r}});
    return {{"specialReward", {{"type", "DIAMONDS"}, {"value", 100}}}, {"levels", levels}};
}

// The scene's wallet and looks catalogues (the shipped ones), read from the store as a new launch does.
struct Launch {
    Scene scene;
    LooksRandom random{3};
    CharactersModel* characters = nullptr;
    TrailsModel* trails = nullptr;
    ShieldVisualModel* shields = nullptr;
    DiamondsModel* diamonds = nullptr;
    std::unique_ptr<LevelManager> levels;

    // The models and the manager start from what the store holds, so a test must save its progress
    // first. Without a table the manager keeps the shipped one; with one, the name test.json goes
    // along and starts the complaint in the log.
    explicit Launch(const Json* levelTable = nullptr) {
        GameObject* o = scene.createObject("Looks");
        characters = o->addComponent<CharactersModel>();
        trails = o->addComponent<TrailsModel>();
        shields = o->addComponent<ShieldVisualModel>();
        diamonds = o->addComponent<DiamondsModel>();
        characters->loadCatalogueFile(Assets::path("content/looks.json"));
        trails->loadCatalogueFile(Assets::path("content/looks.json"));
        shields->loadCatalogueFile(Assets::path("content/looks.json"));
        characters->setRandom(&random);
        trails->setRandom(&random);
        shields->setRandom(&random);
        levels = std::make_unique<LevelManager>();
        if (levelTable) levels->loadTable(*levelTable, "test.json");
    }
    LevelManager::Catalogues catalogues() const { return {characters, trails, shields, diamonds}; }
    size_t unlockedCharacters() { return characters->getUnlockedItemsId().size(); }
};

class LevelManagerTest : public ::testing::Test {
protected:
    // A real file, so that tests can close it, reopen it and read it from outside. TearDown moves
    // the store to memory before the directory goes.
    void SetUp() override { ASSERT_TRUE(Settings::store().open(dir.file("prefs.sqlite3"))); }
    void TearDown() override { Settings::store().openInMemory(); }
    // What the file holds under key, whatever the store has in memory.
    std::string stored(const std::string& key) {
        // A connection of its own sees what has been committed and not what the store still holds
        // back. A missing row comes out as an empty text.
        test::RawDb db(dir.file("prefs.sqlite3"));
        auto rows = db.rows("SELECT value FROM prefs WHERE key = '" + key + "'");
        return rows.empty() ? "" : rows.front();
    }
    // Drops what was only in memory, as quitting does. The tests let the earlier Launch go out of
    // scope first, since its models belong to the session that ends here.
    void restart() {
        Settings::store().close();
        ASSERT_TRUE(Settings::store().open(dir.file("prefs.sqlite3")));
    }
    test::TempDir dir;
};

// The steps add up: totals of 0, 1, 3, 4 and 49 against thresholds of 1, 4 and 49 for levels 2, 3
// and 10. The last step climbs seven levels at once, yet addXp is true just once and only level
// 10's reward is owed.
TEST_F(LevelManagerTest, TheCurveGivesLevelsAndOwesTheHighestRewardPassed) {
    Launch l;
    const LevelManager& m = *l.levels;
    ASSERT_EQ(m.levels().size(), 50u);
    EXPECT_EQ(m.levels()[9].xp, 49);
    EXPECT_EQ(m.levels()[49].xp, 1249);
    struct Step {
        int32_t add;
        bool levelUp;
        int32_t level;
        int32_t owed;
    };
    const Step steps[] = {{0, false, 1, 0}, {1, true, 2, 2}, {2, false, 2, 2}, {1, true, 3, 3}, {45, true, 10, 10}};
    for (const Step& s : steps) {
        EXPECT_EQ(l.levels->addXp(s.add), s.levelUp) << "+" << s.add;
        EXPECT_EQ(m.currentLevel().levelNo, s.level) << "+" << s.add;
        EXPECT_EQ(Prefs::loadGiveLevelReward(), s.owed) << "+" << s.add;
    }
    EXPECT_EQ(Prefs::loadXp(), 49);
    // Counted from level 10's own threshold of 49, so reaching it exactly gives 0, with 11 points
    // left to level 11 at 60.
    EXPECT_EQ(m.getActualXp(), 0);
    EXPECT_EQ(m.getNextXp(), 60 - 49);
}

// 1249 is exactly the threshold of level 50. With no level above it, nextLevel returns the current
// one, so a caller still gets a valid level there.
TEST_F(LevelManagerTest, TheTopLevelIsMaxedAndRaisesNothingMore) {
    Prefs::saveXp(1249);
    Launch l;
    LevelManager& m = *l.levels;
    EXPECT_EQ(m.currentLevel().levelNo, 50);
    EXPECT_TRUE(m.isMaxed());
    EXPECT_EQ(m.getNextXp(), 0);
    EXPECT_EQ(&m.nextLevel(), &m.currentLevel());
    EXPECT_FALSE(m.addXp(500));
    EXPECT_EQ(m.currentXp(), 1749) << "experience still counts";
    EXPECT_EQ(Prefs::loadGiveLevelReward(), 0) << "but no level beyond the top is owed";
}

// Plants a debt for level 3 along with the 4 points that level needs, pays it in one launch, then
// starts twice more to see that nothing is paid again and the character is kept.
TEST_F(LevelManagerTest, TheOwedRewardIsGrantedOnceAcrossRestarts) {
    // Level 3 of the shipped table gives a random character.
    Prefs::saveGiveLevelReward(3);
    Prefs::saveXp(4);
    Prefs::save();
    size_t before = 0;
    {
        Launch l;
        before = l.unlockedCharacters();
        ASSERT_EQ(l.levels->levelById(3)->rewards.front().rewardType, RewardModel::RewardType::RANDOM_CHARACTER);
        auto granted = l.levels->grantLevelReward(l.catalogues());
        ASSERT_TRUE(granted.has_value());
        EXPECT_EQ(granted->levelNo, 3);
        EXPECT_FALSE(granted->item.name.empty());
        EXPECT_EQ(l.unlockedCharacters(), before + 1);
        // Already on disk, the unlock and the cleared debt together: a quit now keeps both.
        EXPECT_EQ(stored(Prefs::GIVE_LEVEL_REWARD), "0");
        EXPECT_NE(stored(Prefs::UNLOCKED_CHARACTERS), "");
        EXPECT_FALSE(l.levels->grantLevelReward(l.catalogues()).has_value()) << "nothing owed any more";
    }
    for (int launch = 0; launch < 2; launch++) {
        restart();
        Launch l;
        EXPECT_EQ(l.levels->giveLevelReward(), 0);
        EXPECT_FALSE(l.levels->grantLevelReward(l.catalogues()).has_value());
        EXPECT_EQ(l.unlockedCharacters(), before + 1) << "launch " << launch;
        EXPECT_EQ(l.levels->currentLevel().levelNo, 3);
    }
}

TEST_F(LevelManagerTest, RewardsByType) {
    using T = RewardModel::RewardType;
    struct Case {
        const char* name;
        Json reward;
        bool everythingUnlocked;
        T given;
        int32_t diamonds;
    };
    const Case cases[] = {
        {"diamonds", {{"type", "DIAMONDS"}, {"value", 25}}, false, T::DIAMONDS, 25},
        {"a random trail", {{"type", "RANDOM_TRAIL"}}, false, T::RANDOM_TRAIL, 0},
        {"no trail left: diamonds instead", {{"type", "RANDOM_TRAIL"}}, true, T::DIAMONDS, 100},
        {"no helmet left: diamonds instead", {{"type", "RANDOM_HELMET"}}, true, T::DIAMONDS, 100},
        {"a specific character", {{"type", "SPECIFIC_CHARACTER"}, {"value", 17}}, false, T::SPECIFIC_CHARACTER, 0},
        {"a character the catalogue lacks", {{"type", "SPECIFIC_CHARACTER"}, {"value", 99}}, false, T::DIAMONDS, 100},
        {"experience gives nothing", {{"type", "XP"}, {"value", 5}}, false, T::XP, 0},
    };
    for (const Case& c : cases) {
        // Without a fresh store the experience of one case would carry over, and the single point
        // added below would raise no level in the next.
        Settings::store().openInMemory();
        // The reward under test sits on level 2, which one point of experience reaches; level 1 is
        // where a player starts, so its own reward is not the one owed.
        const Json t = table({{{"type", "DIAMONDS"}, {"value", 1}}, c.reward});
        Launch l(&t);
        if (c.everythingUnlocked) {
            for (const auto* i : l.trails->getItems()) l.trails->unlockItem(i->id);
            for (const auto* i : l.shields->getItems()) l.shields->unlockItem(i->id);
        }
        const int32_t wallet = l.diamonds->diamonds();
        const auto trailsBefore = l.trails->getUnlockedItemsId().size();
        ASSERT_TRUE(l.levels->addXp(1)) << c.name;
        auto granted = l.levels->grantLevelReward(l.catalogues());
        ASSERT_TRUE(granted.has_value()) << c.name;
        EXPECT_EQ(granted->reward.rewardType, c.given) << c.name;
        EXPECT_EQ(l.diamonds->diamonds() - wallet, c.diamonds) << c.name;
        if (c.given == T::RANDOM_TRAIL) {
            EXPECT_EQ(l.trails->getUnlockedItemsId().size(), trailsBefore + 1) << c.name;
            // The newly unlocked id is expected at the end of the list, which is how the test
            // finds the trail drawn at random.
            EXPECT_EQ(l.trails->getSelectedItemId(), l.trails->getUnlockedItemsId().back()) << c.name << ": worn";
        }
        if (c.given == T::SPECIFIC_CHARACTER) {
            EXPECT_EQ(l.characters->getSelectedItemId(), 17) << c.name;
        }
        // Even a reward that gives nothing has to clear the debt, or it would come up again at the
        // next grant.
        EXPECT_EQ(Prefs::loadGiveLevelReward(), 0) << c.name;
    }
}

// The thresholds drop from 5 to 3, so the whole table is refused, not only the second level, and
// the curve's 50 levels serve in its place.
TEST_F(LevelManagerTest, AMalformedTableFallsBackToTheCurve) {
    const Json bad = {{"levels", {{{"xp", 5}}, {{"xp", 3}}}}};
    // Has to exist before the Launch, whose constructor is where the table is read and the message
    // logged.
    test::LogCapture log;
    Launch l(&bad);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text.rfind("test.json: levels: expected", 0), 0u) << log.lines()[0].text;
    EXPECT_EQ(l.levels->levels().size(), 50u);
    EXPECT_EQ(l.levels->levels()[1].xp, 1);
}

}  // namespace
}  // namespace zv
