// The reminders in the real game scene, headless, on the schedule file the headless run posts to: what
// going to the background schedules for each answer and gift, that coming back empties it, and that
// quitting schedules as going away does.

#include "support/HeadlessGame.h"

#include "notifications/LocalNotificationsManager.h"
#include "platform/core/DateTime.h"
#include "platform/core/Localisation.h"
#include "platform/scene/Scene.h"
#include "platform/services/App.h"
#include "progress/Prefs.h"
#include "run/GameModel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zv {
namespace {

// Times in this test are 64-bit tick counts; multiplying seconds by this constant turns them into
// ticks.
constexpr int64_t SECOND = DateTime::TICKS_PER_SECOND;
// This is local time. The schedule file holds UTC, so each comparison adds utcOffset first.
const int64_t CLOCK = DateTime::fromCivil(2026, 12, 24, 18, 30, 0);  // as --clock 2026-12-24T18:30:00

// One entry of the schedule file, with its time already turned from text into UTC ticks.
struct Scheduled {
    int32_t id;
    int64_t fireAtUtc;
    std::string title, message, colour;
};

// The schedule file, or nullopt when there is none.
std::optional<std::vector<Scheduled>> readSchedule(const std::string& path) {
    std::ifstream in(path);
    // A missing file and an empty list mean different things to the tests: nullopt says nothing
    // was ever scheduled, an empty vector says a schedule was written and then cancelled.
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(ss.str());
    std::vector<Scheduled> out;
    for (const auto& e : doc) {
        const std::string at = e.at("fire_at").get<std::string>();
        EXPECT_EQ(at.size(), 24u) << at;
        EXPECT_EQ(at.back(), 'Z') << at;
        // The first nineteen characters are the date and time; the five after them, Z included,
        // are cut. What is left parses as a plain civil time, so the result is UTC ticks with no
        // zone shift. Text that does not parse becomes 0, which no expected time comes near.
        out.push_back({e.at("id").get<int32_t>(), DateTime::parseLocal(at.substr(0, 19)).value_or(0),
                       e.at("title").get<std::string>(), e.at("message").get<std::string>(),
                       e.at("colour").get<std::string>()});
    }
    return out;
}

// Each case runs start(), then playTo() with rising frame numbers, then reads file(), and ends
// with TearDown() so that the next case gets a new game and data folder.
class LocalNotificationsManagerTest : public ::testing::Test {
protected:
    // The game scene with the stored answer and next gift, going through script (frames from 0).
    void start(int32_t state, int64_t giftFromClockSeconds, const std::string& script) {
        // The mode is static and outlives a game, so a value left by an earlier test would
        // otherwise carry over into this one.
        GameModel::gameMode = GameModel::GameMode::Undefined;
        // The temporary stream closes at the end of this statement, so the script is on disk
        // before the engine opens it.
        std::ofstream(scriptDir.file("in.txt")) << script;
        game = std::make_unique<test::HeadlessGame>("game", 2, [&](EngineConfig& e) {
            e.inputFile = scriptDir.file("in.txt");
            e.clockStart = CLOCK;
        });
        ASSERT_TRUE(game->ok());
        Prefs::saveLocalNotificationsState(state);
        // A negative offset puts the gift in the past, already waiting; a positive one puts it
        // ahead of the clock.
        Prefs::saveNextGiftTimestamp(CLOCK + giftFromClockSeconds * SECOND);
        // The manager reads the answer when the scene is built: the reload is where this player starts.
        App::loadScene("game");
        game->step(2);
        played = 2;
        ASSERT_NE(game->scene().services().find<LocalNotificationsManager>(), nullptr);
        // Measured on the running game rather than assumed, so the expected times hold in whatever
        // time zone the tests run.
        utcOffset = DateTime::nowUtc() - DateTime::now();
    }
    // Plays up to and including the given frame. After start() has played frames 0 and 1,
    // playTo(29) steps 28 times and the next frame is 30. Frames must be asked for in rising
    // order.
    void playTo(int frame) {
        game->step(frame + 1 - played);
        played = frame + 1;
    }
    std::string file() const { return game->dataDir().file("notifications.json"); }
    // The cases call this themselves and the framework calls it once more at the end; resetting an
    // empty pointer does nothing.
    void TearDown() override { game.reset(); }

    test::TempDir scriptDir;
    std::unique_ptr<test::HeadlessGame> game;
    int played = 0;
    int64_t utcOffset = 0;
};

TEST_F(LocalNotificationsManagerTest, GoingAwaySchedulesByAnswerAndGiftAndComingBackEmptiesIt) {
    struct Expect {
        int32_t id;
        int64_t afterBackgroundSeconds;
        const char* messageKey;
    };
    struct Case {
        const char* what;
        int32_t state;
        int64_t giftFromClockSeconds;
        std::vector<Expect> expected;  // empty: no file at all
    };
    // 21 hours, in seconds.
    const int64_t poke = 21 * 3600;
    // State 1 is the only answer that schedules. With it, id 1 depends on the gift: one already
    // waiting gives a reminder five seconds after leaving, one still to come gives a reminder at
    // the gift's own time. Id 2 comes 21 hours after leaving in both cases.
    const Case cases[] = {
        {"yes, a gift waiting", 1, -3600,
         {{1, 5, "NOTIFICATION_FORGOT_TO_OPEN"}, {2, poke, "NOTYFICATION_POKE_TEXT"}}},
        {"yes, a gift in five minutes", 1, 5 * 60,
         {{1, 5 * 60, "NOTIFICATION_FREE_GIFT_AVAILABLE"}, {2, poke, "NOTYFICATION_POKE_TEXT"}}},
        {"not asked yet", 0, -3600, {}},
        {"no", 2, -3600, {}},
    };
    for (const Case& c : cases) {
        start(c.state, c.giftFromClockSeconds, "30 background\n60 foreground\n");
        playTo(29);
        EXPECT_FALSE(std::filesystem::exists(file())) << c.what << ": nothing while the game is open";
        playTo(31);
        // Frame 30 at 60 frames a second is half a second in. The multiplication comes first
        // because 30 / 60 alone would be 0 in integers.
        const int64_t backgroundUtc = CLOCK + utcOffset + 30 * SECOND / 60;
        auto schedule = readSchedule(file());
        if (c.expected.empty()) {
            EXPECT_FALSE(schedule.has_value()) << c.what << ": nothing written";
        } else {
            ASSERT_TRUE(schedule.has_value()) << c.what;
            ASSERT_EQ(schedule->size(), c.expected.size()) << c.what;
            for (size_t i = 0; i < c.expected.size(); ++i) {
                const Scheduled& s = (*schedule)[i];
                const Expect& e = c.expected[i];
                EXPECT_EQ(s.id, e.id) << c.what;
                // A gift's time is the stored one; the others count from the background.
                const int64_t want = e.id == 1 && c.giftFromClockSeconds > 0
                                         ? CLOCK + utcOffset + c.giftFromClockSeconds * SECOND
                                         : backgroundUtc + e.afterBackgroundSeconds * SECOND;
                // For the gift in five minutes the expected time is 18:35:00 local, moved to UTC;
                // for the gift already waiting it is 18:30:05.5. Two seconds either way absorb the
                // frame or so between the event and the write.
                EXPECT_NEAR(static_cast<double>(s.fireAtUtc), static_cast<double>(want), 2.0 * SECOND)
                    << c.what << ": id " << s.id;
                EXPECT_EQ(s.title, Localisation::get("NOTIFICATION_HEAD_TEXT")) << c.what;
                EXPECT_EQ(s.message, Localisation::get(e.messageKey)) << c.what;
                // If a missing key came back as the key itself, the comparison above would pass
                // with no translation at all; this line rules that out.
                EXPECT_NE(s.message, e.messageKey) << c.what << ": a localised text";
                EXPECT_EQ(s.colour, "#FFD166FF") << c.what << ": the scene's colour";
            }
        }
        playTo(61);
        schedule = readSchedule(file());
        if (!c.expected.empty()) {
            // The file must still be there with an empty list in it, which is not the same as
            // having no file.
            ASSERT_TRUE(schedule.has_value()) << c.what;
            EXPECT_TRUE(schedule->empty()) << c.what << ": coming back cancels everything";
        } else {
            EXPECT_FALSE(schedule.has_value()) << c.what;
        }
        // Assigning a new game in start() would build it before the old one is destroyed; letting
        // go here keeps two engines from being alive together.
        TearDown();
    }
}

TEST_F(LocalNotificationsManagerTest, QuittingSchedulesAsGoingAwayAndAwayKeepsWhatWasScheduled) {
    struct Case {
        const char* what;
        const char* script;
        // Counted in frames from the quit, as the division by 60 below shows: going away at frame
        // 10 and quitting at frame 30 gives -20, a third of a second earlier.
        int64_t pokeFromClockSeconds;
    };
    const Case cases[] = {
        // Quit at frame 30 in both; the poke counts from the moment of going away.
        {"quit from the game", "", 0},
        {"quit while minimised", "10 background\n", -20},
    };
    for (const Case& c : cases) {
        // The answer is yes and the gift was due a minute ago, so both reminders are expected and
        // the poke is the second entry.
        start(1, -60, c.script);
        playTo(30);
        // Taken while the engine still runs, so that reading the schedule after the shutdown needs
        // nothing from the game.
        const std::string path = file();
        const int64_t quitUtc = CLOCK + utcOffset + 30 * SECOND / 60;
        game->engine().shutdown();  // the quit
        auto schedule = readSchedule(path);
        ASSERT_TRUE(schedule.has_value()) << c.what;
        ASSERT_EQ(schedule->size(), 2u) << c.what;
        EXPECT_EQ((*schedule)[1].id, 2) << c.what;
        EXPECT_NEAR(static_cast<double>((*schedule)[1].fireAtUtc),
                    static_cast<double>(quitUtc + 21 * 3600 * SECOND + c.pokeFromClockSeconds * SECOND / 60), 2.0 * SECOND)
            << c.what;
        TearDown();
    }
}

}  // namespace
}  // namespace zv
