// The achievements' content: the shipped list (whole, its texts in the localisation table) and what a
// malformed file costs (the bad entries, each logged with its place; never the good ones).

#include "achievements/Achievements.h"
#include "achievements/AchievementsFactory.h"
#include "platform/core/Assets.h"
#include "platform/core/Localisation.h"
#include "platform/scene/FieldReader.h"
#include "platform/store/Settings.h"
#include "support/HeadlessGame.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace zv {
namespace {

TEST(AchievementsContentTest, TheShippedListIsWholeAndEveryTextIsTranslated) {
    ASSERT_TRUE(Localisation::load("en"));
    // Taken after the localisation table is loaded, so the comparison below covers only the errors
    // that loading the achievements adds.
    const int errors = Content::errorCount();
    AchievementsFactory factory;
    factory.load();
    EXPECT_EQ(Content::errorCount(), errors);
    // A lower bound, like the one on categories below, so the list can grow without a change here.
    EXPECT_GE(factory.achievements().size(), 20u);
    std::set<AchievementEventType> categories;
    for (const AchievementModel& m : factory.achievements()) {
        EXPECT_TRUE(Localisation::has(m.nameKey)) << m.id;
        EXPECT_TRUE(Localisation::has(m.descriptionKey)) << m.id;
        categories.insert(m.category);
    }
    EXPECT_GE(categories.size(), 8u) << "across the categories";
}

// Gives each test an asset root of its own in a temporary directory, where it writes the
// achievements file that the real loading code then reads.
class MalformedAchievementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::store().openInMemory();
        // Must be read before setRoot replaces it: TearDown puts this value back, or later tests
        // would look for their assets in the temporary directory.
        root_ = Assets::root();
        std::filesystem::create_directories(dir_.file("content"));
        Assets::setRoot(dir_.path());
    }
    void TearDown() override { Assets::setRoot(root_); }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next load. A second call truncates the file and replaces the first text.
    void write(const std::string& text) { std::ofstream(dir_.file("content/achievements.json")) << text; }

    test::TempDir dir_;
    test::LogCapture log_;

private:
    std::string root_;
};

TEST_F(MalformedAchievementsTest, BadEntriesAreLeftOutAndLogged) {
    // One good entry leads six bad ones with one fault each: no name, an unknown category, a zero
    // value, a string for a boolean, a repeated id, and a number in place of an object. The unlock
    // block pairs a bad value with a good one.
    write(R"({"unlock": {"unlockHardModeLine": "fifty", "unlockTimeAttackLine": 12},
      "achievements": [
        {"id": "good", "category": "USE_BOOST_X_TIMES", "value": 3, "incremental": true, "name": "N", "description": "D"},
        {"id": "nameless", "category": "USE_BOOST_X_TIMES", "value": 3, "description": "D"},
        {"id": "unknown", "category": "JUMP_X_TIMES", "value": 3, "name": "N", "description": "D"},
        {"id": "zero", "category": "USE_BOOST_X_TIMES", "value": 0, "name": "N", "description": "D"},
        {"id": "maybe", "category": "USE_BOOST_X_TIMES", "value": 3, "incremental": "yes", "name": "N", "description": "D"},
        {"id": "good", "category": "COLLECT_X_DIAMONDS", "value": 9, "name": "N", "description": "D"},
        7
      ]})");
    AchievementsFactory factory;
    factory.load();
    ASSERT_EQ(factory.achievements().size(), 1u);
    EXPECT_EQ(factory.achievements().front().value, 3) << "the first of two with one id stays";
    // Indices count the entries as written, bad ones included, so the bare 7 is achievements[6].
    // The search is for a substring: achievements[1] is also found in a longer place that names a
    // field.
    for (const char* place : {"achievements[1]", "achievements[2].category", "achievements[3].value",
                              "achievements[4].incremental", "achievements[5].id", "achievements[6]"}) {
        bool logged = false;
        for (const auto& line : log_.lines()) logged = logged || line.text.find(place) != std::string::npos;
        EXPECT_TRUE(logged) << place;
    }

    Achievements achievements;
    achievements.load();
    // Compared with a freshly built object, so the test need not repeat the default. The valid 12
    // beside the bad value must still be taken.
    EXPECT_EQ(achievements.unlockHardModeLine, Achievements{}.unlockHardModeLine) << "a bad value keeps its default";
    EXPECT_EQ(achievements.getTimeAttackAchievement().targetLine, 12);

    write("not json");
    // The same factory is loaded again while it holds the good entry, so a file that fails to
    // parse has to empty the list, not leave the earlier result standing.
    factory.load();
    EXPECT_TRUE(factory.achievements().empty());
}

}  // namespace
}  // namespace zv
