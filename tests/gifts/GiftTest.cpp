// The free gift in the real game: the title's gift button played through input scripts (the real binary
// with --clock, and the headless game in process), the reward table's draws and their mended edges, the
// timer kept in UTC, and the booked reward granted exactly once across a kill.

#include "support/HeadlessGame.h"
#include "support/RawDb.h"

#include "gifts/GiftController.h"
#include "gifts/GiftModel.h"
#include "gifts/GiftRewardController.h"
#include "looks/LooksRandom.h"
#include "looks/TrailsModel.h"
#include "platform/core/DateTime.h"
#include "platform/core/Json.h"
#include "platform/scene/Scene.h"
#include "platform/services/RewardedVideo.h"
#include "platform/ui/UiText.h"
#include "progress/DiamondsModel.h"
#include "progress/PrefsEncoding.h"
#include "progress/Prefs.h"
#include "run/GameModel.h"
#include "skills/BoostModel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace zv {
namespace {

// Stored times and intervals are in ticks, so a span is built as seconds times this; ten minutes
// are 10 * 60 * SECOND.
constexpr int64_t SECOND = DateTime::TICKS_PER_SECOND;

// ---- The real binary, with --clock, on a fresh data folder ----

struct GameRun {
    // Stays at -1 when the process did not exit by itself, for instance when a signal ended it.
    int status = -1;
    Json report;
    std::vector<Json> events;  // analytics lines
};

// The game keeps its store in the data folder under dir, so a second call with the same dir is a
// relaunch of the same player. The clock starts at the same moment in each call.
GameRun runGame(const test::TempDir& dir, const std::string& script, int frames) {
    // The temporary stream is closed at the end of this statement, so the whole script is on disk
    // before the process starts.
    std::ofstream(dir.file("in.txt")) << script;
    // The dummy drivers let the game run without a display or a sound device. Its error output
    // goes to err.txt, whose path the status checks print.
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(ZORVANE_BINARY) +
                      " --headless --seed 3 --clock 2026-12-24T10:00:00 --data-dir " + dir.file("data") +
                      " --input " + dir.file("in.txt") + " --report " + dir.file("report.json") + " --frames " +
                      std::to_string(frames) + " >/dev/null 2>" + dir.file("err.txt");
    GameRun run;
    int rc = std::system(cmd.c_str());
    run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::ifstream report(dir.file("report.json"));
    run.report = Json::parse(report, nullptr, false);
    std::ifstream journal(dir.file("data/analytics.jsonl"));
    // The journal is kept from launch to launch, so a second run in the same folder returns the
    // first run's events as well. A line that does not parse becomes a discarded value instead of
    // an exception.
    for (std::string line; std::getline(journal, line);) run.events.push_back(Json::parse(line, nullptr, false));
    return run;
}

// Values of every type come back as text. A row is key|value and is cut at its first bar, so a bar
// inside a value stays in the value.
std::map<std::string, std::string> storedInts(const test::TempDir& dir) {
    test::RawDb db(dir.file("data/prefs.sqlite3"));
    std::map<std::string, std::string> out;
    for (const std::string& row : db.rows("SELECT key, value FROM prefs")) {
        auto bar = row.find('|');
        out[row.substr(0, bar)] = row.substr(bar + 1);
    }
    return out;
}

int64_t storedNextGift(const test::TempDir& dir) {
    auto s = storedInts(dir);
    // The 64-bit time is stored as two 32-bit integers, the low half passed first. Both keys must
    // be there: a missing one reads as empty text, which stoi refuses with an exception.
    return PrefsEncoding::joinInt64(std::stoi(s["next_gift_timestamp_lowBits"]), std::stoi(s["next_gift_timestamp_highBits"]));
}

// "2026-12-24T10:00:03.350Z" in UTC ticks.
int64_t isoTicks(const std::string& iso) {
    int y, mo, d, h, mi;
    double s;
    EXPECT_EQ(std::sscanf(iso.c_str(), "%d-%d-%dT%d:%d:%lfZ", &y, &mo, &d, &h, &mi, &s), 6) << iso;
    // The seconds carry a fraction, so they are left out of fromCivil and added as ticks: 3.350
    // adds 3.35 * SECOND.
    return DateTime::fromCivil(y, mo, d, h, mi, 0) + static_cast<int64_t>(s * SECOND);
}

// The pointer leads into the report passed in, so that report has to outlive it. Null when no
// element has the name.
const Json* uiNamed(const Json& report, const std::string& name) {
    for (const Json& e : report["ui"])
        if (e.value("name", "") == name) return &e;
    return nullptr;
}

std::vector<Json> giftEvents(const GameRun& run) {
    std::vector<Json> out;
    for (const Json& e : run.events)
        if (e.value("name", "") == "open_gift") out.push_back(e);
    return out;
}

TEST(GiftTest, TheFirstGiftGivesTheFirstRewardAndTheNextComesAfterTheInterval) {
    test::TempDir dir;
    GiftModel content;
    ASSERT_TRUE(content.loadContentFile(std::string(ZORVANE_ASSETS_DIR) + "/content/gifts.json"));
    const int64_t interval = content.freeGiftFrequencyInMinutes * 60 * SECOND;

    // The title is up from frame 131: a fresh player's gift is waiting, opens on a tap, and is claimed.
    GameRun first = runGame(dir, "200 tap gift\n230 tap gift_claim\n", 240);
    ASSERT_EQ(first.status, 0) << dir.file("err.txt");
    auto opened = giftEvents(first);
    // An assert, because the first event is indexed right below.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["params"].dump(), R"({"type":"free"})");
    auto stored = storedInts(dir);
    EXPECT_EQ(stored["diamonds"], std::to_string(content.firstReward.amount));
    EXPECT_EQ(stored["first_reward_received"], "1");
    EXPECT_EQ(stored["AchievementCategory_5"], "1") << "OPEN_DAILY_REWARD_X_TIMES counts the opening";
    EXPECT_EQ(stored["next_gift_timestamp_utc"], "1");
    // Asked with count, since indexing a map would add the missing key.
    EXPECT_EQ(stored.count("gift_booked_reward"), 0u) << "granted and cleared";
    // The new time is the opening's own time plus the interval. Two seconds of slack cover the
    // moments between the event and the write.
    EXPECT_NEAR(static_cast<double>(storedNextGift(dir) - isoTicks(opened[0]["time"])), static_cast<double>(interval),
                2.0 * SECOND);
    const Json* waiting = uiNamed(first.report, "gift");
    ASSERT_TRUE(waiting);
    EXPECT_FALSE((*waiting)["enabled"].get<bool>());
    EXPECT_NE((*waiting)["text"].get<std::string>().find("FREE GIFT IN"), std::string::npos) << *waiting;

    // The same clock again: still waiting (about the interval less 4 s); then the clock jumps by the
    // interval, and the gift opens from the table.
    // The first gift's diamonds pay for a helmet: this player is past the skills lesson they call for.
    test::RawDb(dir.file("data/prefs.sqlite3")).exec("INSERT OR REPLACE INTO prefs VALUES('main_menu_skill', 'int', 0)");
    // The clock jumps at frame 140 and the tap comes at 200, so the button has to turn from
    // waiting to free within the same launch.
    GameRun again = runGame(dir, "140 clock +" + std::to_string(content.freeGiftFrequencyInMinutes * 60) +
                                 "\n200 tap gift\n", 210);
    ASSERT_EQ(again.status, 0) << dir.file("err.txt");
    opened = giftEvents(again);
    // The first launch's opening is still in the journal, so the new one is at index 1.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1]["params"].dump(), R"({"type":"free"})");
    const Json* caption = uiNamed(again.report, "gift_caption");
    ASSERT_TRUE(caption);
    EXPECT_NE((*caption)["text"], "+" + std::to_string(content.firstReward.amount)) << "drawn from the table";
    // The run ends ten frames after the tap with no claim, so the reward is still waiting in the
    // store.
    EXPECT_TRUE(storedInts(dir).count("gift_booked_reward")) << "booked while the pop-up shows";
}

// ---- The headless game in process ----

class GiftSceneTest : public ::testing::Test {
protected:
    // Launches the scene and plays it to the menu; 140 frames is past frame 131, when the title is
    // up. The data folder belongs to the test, so a second call in one test continues with the
    // same store.
    void start(const std::string& script = "", int frames = 140) {
        GameModel::gameMode = GameModel::GameMode::Undefined;
        // Written before the game is made, because the configuration below names this file.
        std::ofstream(scriptDir.file("in.txt")) << script;
        game = std::make_unique<test::HeadlessGame>(
            "game", 5, [&](EngineConfig& c) {
                c.inputFile = scriptDir.file("in.txt");
                c.dataDir = dataDir.path();
            });
        ASSERT_TRUE(game->ok());
        // Saved before the first frame is played, so the scene already starts with it.
        Prefs::saveVisitedMainMenu(true);
        game->step(frames);
        // Both pointers belong to the scene and are worthless once the game is reset; each start
        // finds them again.
        model = game->scene().services().find<GiftModel>();
        controller = game->scene().services().find<GiftController>();
        ASSERT_TRUE(model && controller);
    }
    void TearDown() override {
        // The game goes first, while its clock and mode still stand. The two settings after it are
        // static and would otherwise carry over into the next test.
        game.reset();
        DateTime::setNowOverride(std::nullopt);
        GameModel::gameMode = GameModel::GameMode::Undefined;
    }
    // Declared before the game on purpose: members are destroyed in reverse order, so the game is
    // gone before its folders are.
    test::TempDir scriptDir, dataDir;
    std::unique_ptr<test::HeadlessGame> game;
    GiftModel* model = nullptr;
    GiftController* controller = nullptr;
};

TEST_F(GiftSceneTest, TheCountdownShowsMinutesAndSecondsWithSmallUnits) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    // Whole hours are dropped: 3903 s is 65 min 3 s and shows as 5 min 3 sec. Below a minute the
    // minutes are left out, and a time already past shows as 0 sec.
    const Case cases[] = {
        {3600 + 5 * 60 + 3, "5<size=20>min</size> 3<size=20>sec</size>"},
        {40, "40<size=20>sec</size>"},
        {60, "1<size=20>min</size> 0<size=20>sec</size>"},
        {0, "0<size=20>sec</size>"},
        {-30, "0<size=20>sec</size>"},
    };
    for (const Case& c : cases) EXPECT_EQ(GiftModel::formatCounter(c.seconds * SECOND), c.text) << c.seconds;
}

TEST_F(GiftSceneTest, ItemKindsWithNothingLeftGiveTheirDiamondsAndTheFallbackSkipsThem) {
    start();
    TrailsModel* trails = game->scene().services().find<TrailsModel>();
    ASSERT_TRUE(trails);
    for (const TrailData* t : trails->getItems())
        if (!trails->isItemUnlocked(t->getId())) trails->unlockItem(t->getId());
    ASSERT_TRUE(trails->isAllNormalItemsUnlocked());
    // With the first reward marked as received, the draws below come from the table and not from
    // the fixed first gift.
    Prefs::saveFirstRewardReceived(true);

    // The trail has a weight of 0.5 and is worth 250 diamonds when no trail is left; the boosts
    // have a weight of 0.25 and come two at a time.
    GiftReward trail{0.5f, 0, GiftRewardType::Trail, {}, {}, -1, 250};
    GiftReward boosts{0.25f, 2, GiftRewardType::Boosts, {}, {}, -1, 0};
    // Weights that sum below every draw: the fallback is the first entry that can still be given.
    model->rewards = {trail, boosts};
    LooksRandom random(7);
    model->setRandom(&random);
    // With the trail at 0, the boosts' 0.25 is all the weight left. A draw within it gives boosts
    // directly; a higher one lands on no entry and takes the fallback, which has to pass over the
    // trail at index 0.
    for (int k = 0; k < 50; k++) {
        GiftReward r = model->getRandomGiftReward();
        EXPECT_EQ(r.type, GiftRewardType::Boosts) << "draw " << k;
    }
    EXPECT_EQ(model->rewards[0].probability, 0) << "the trail's weight is forced to 0";

    // The fixed first reward of a kind with nothing left, and a table of nothing but such a kind.
    struct Case {
        const char* what;
        std::vector<GiftReward> table;
        bool first;
    };
    // In the first case the table holds boosts only, so a result of 250 diamonds can only come
    // from the fixed first reward.
    const Case cases[] = {{"first reward", {boosts}, true}, {"table of trails only", {trail}, false}};
    for (const Case& c : cases) {
        model->rewards = c.table;
        model->firstReward = trail;
        Prefs::saveFirstRewardReceived(!c.first);
        // The draw may still name a trail; resolving it is what turns it into diamonds, with the
        // caption to match and no item id.
        GiftReward r = model->resolveReward(model->getRandomGiftReward());
        EXPECT_EQ(r.type, GiftRewardType::Diamonds) << c.what;
        EXPECT_EQ(r.amount, 250) << c.what;
        EXPECT_EQ(r.caption, "+250") << c.what;
        EXPECT_EQ(r.itemId, -1) << c.what;
    }
    // The model holds a pointer to the local generator, which ends with this test while the game
    // lives on until TearDown.
    model->setRandom(nullptr);
}

TEST_F(GiftSceneTest, TheOfferIsDrawnOverAllFiveTypes) {
    start();
    // A timer one minute ahead makes the free gift a waiting one, so the offer is not simply a
    // free gift ready to open.
    Prefs::saveNextGiftTimestamp(DateTime::nowUtc() + 60 * SECOND);
    Prefs::saveNextGiftTimestampIsUtc(true);
    // Zero drops the time the model has in memory, so that the next question reads the store
    // again.
    model->nextGiftTime = 0;
    ASSERT_FALSE(model->isFreeGiftAvailable());
    ASSERT_TRUE(RewardedVideo::isReady());
    LooksRandom random(11);
    model->setRandom(&random);
    std::map<GiftType, int> seen;
    for (int k = 0; k < 300; k++) seen[model->getTypeToShow()]++;
    model->setRandom(nullptr);
    // None, the waiting free gift and the video, about a third each; nothing else is ever offered.
    EXPECT_EQ(seen.size(), 3u);
    // About 100 of the 300 draws are expected for each, so 60 is a loose bound, and the fixed seed
    // repeats the same draws. The size was checked first because indexing here would add a missing
    // type.
    for (GiftType t : {GiftType::None, GiftType::Free, GiftType::Video}) {
        EXPECT_GT(seen[t], 60) << static_cast<int>(t);
    }
}

TEST_F(GiftSceneTest, TheTimerIsKeptInUtcAndAnOldLocalValueIsConvertedOnce) {
    start();
    const int64_t utc = DateTime::nowUtc();
    // The local zone's distance from UTC, zero on a machine set to UTC.
    const int64_t offset = DateTime::now() - utc;
    const int64_t interval = model->freeGiftFrequencyInMinutes * 60 * SECOND;
    struct Case {
        const char* what;
        int64_t stored;  // as written
        bool markedUtc;
        int64_t expected;  // UTC ticks read back
    };
    // With a zone two hours ahead, the unmarked value is two hours and 120 s past utc and must
    // read back as utc plus 120 s. A marked time further off than one interval is cut to now plus
    // the interval, so a clock set back cannot lock the gift for longer; a past time is left
    // alone.
    const Case cases[] = {
        {"an older version's local time", utc + offset + 120 * SECOND, false, utc + 120 * SECOND},
        {"UTC, as stored now", utc + 120 * SECOND, true, utc + 120 * SECOND},
        {"a day ahead (the clock was set back)", utc + 86'400 * SECOND, true, utc + interval},
        {"long past", utc - 86'400 * SECOND, true, utc - 86'400 * SECOND},
    };
    for (const Case& c : cases) {
        Prefs::saveNextGiftTimestamp(c.stored);
        Prefs::saveNextGiftTimestampIsUtc(c.markedUtc);
        model->nextGiftTime = 0;
        EXPECT_NEAR(static_cast<double>(model->getNextGiftTime()), static_cast<double>(c.expected), 0.5 * SECOND) << c.what;
        // Reading the time also stores the mark, so a converted value is never taken for local
        // time again.
        EXPECT_TRUE(Prefs::loadNextGiftTimestampIsUtc()) << c.what;
        // Read again from the store: converted once, not twice.
        model->nextGiftTime = 0;
        // A second conversion would move the first case by the zone's offset once more, far
        // outside the half second allowed for the running clock.
        EXPECT_NEAR(static_cast<double>(model->getNextGiftTime()), static_cast<double>(c.expected), 0.5 * SECOND) << c.what;
    }
}

TEST_F(GiftSceneTest, ABookedRewardIsGrantedOnceEvenWhenTheGameIsKilledBeforeTheClaim) {
    // Opened, then the game goes away with the pop-up up (no claim, no hide).
    start("150 tap gift\n", 160);
    ASSERT_TRUE(controller->giftRewardController.get() && controller->giftRewardController.get()->isShown());
    const int32_t amount = model->firstReward.amount;
    EXPECT_EQ(Prefs::loadDiamonds(), 0);
    EXPECT_FALSE(Prefs::loadGiftBookedReward().empty());
    // Written out explicitly, so the booking is on disk whatever the shutdown below does.
    ASSERT_TRUE(Prefs::save());
    game.reset();
    {
        // The store on disk holds the booking, the first-reward mark and the new timer together.
        test::RawDb db(dataDir.file("prefs.sqlite3"));
        // All three keys must be found together. A booking without the new timer would let the
        // same gift be opened again, and a timer without the booking would lose the reward.
        EXPECT_EQ(db.rows("SELECT count(*) FROM prefs WHERE key IN ('gift_booked_reward', 'first_reward_received',"
                          " 'next_gift_timestamp_utc')"),
                  std::vector<std::string>{"3"});
    }
    // The next start grants it, once; the start after that grants nothing.
    for (int launch = 0; launch < 2; launch++) {
        start();
        EXPECT_EQ(Prefs::loadDiamonds(), amount) << "launch " << launch;
        EXPECT_TRUE(Prefs::loadGiftBookedReward().empty()) << "launch " << launch;
        EXPECT_FALSE(model->isFreeGiftAvailable()) << "the timer stands";
        // Reset here, since start builds the new game before it lets go of the old one, and two
        // games would then share one store.
        game.reset();
    }
}

TEST_F(GiftSceneTest, ADoubledRewardIsGrantedTwiceItsAmountOnce) {
    // A boosts reward as the first gift: the video doubles it, the claim grants it.
    std::string script = "150 tap gift\n170 tap gift_double\n175 video watch\n200 tap gift_claim\n";
    GameModel::gameMode = GameModel::GameMode::Undefined;
    std::ofstream(scriptDir.file("in.txt")) << script;
    game = std::make_unique<test::HeadlessGame>("game", 5, [&](EngineConfig& c) {
        c.inputFile = scriptDir.file("in.txt");
        c.dataDir = dataDir.path();
    });
    ASSERT_TRUE(game->ok());
    Prefs::saveVisitedMainMenu(true);
    game->step(140);
    model = game->scene().services().find<GiftModel>();
    ASSERT_TRUE(model);
    // Swapped in at frame 140, ten frames before the tap that opens the gift and books whatever
    // the model holds then.
    model->firstReward = GiftReward{1, 2, GiftRewardType::Boosts, {}, {}, -1, 0};
    BoostModel* boosts = game->scene().services().find<BoostModel>();
    ASSERT_TRUE(boosts);
    const int32_t before = boosts->getBoostCount();
    // On to frame 180: past the double at 170 and the watched video at 175, but before the claim
    // at 200.
    game->step(40);
    auto* popup = game->scene().services().find<GiftController>()->giftRewardController.get();
    ASSERT_TRUE(popup && popup->text.get());
    EXPECT_EQ(popup->text.get()->text(), "+4");
    game->step(30);
    EXPECT_FALSE(popup->isShown());
    // Two boosts doubled are four in all. Six would mean that the plain reward was granted on top
    // of the doubled one.
    EXPECT_EQ(boosts->getBoostCount() - before, 4);
    EXPECT_TRUE(Prefs::loadGiftBookedReward().empty());
}

TEST_F(GiftSceneTest, TheVideoGiftGivesItsRewardForAWatchedVideoAndOffersNoDouble) {
    struct Case {
        const char* what;
        const char* answer;
        bool granted;
    };
    const Case cases[] = {{"watched", "video watch", true}, {"closed early", "video close", false}};
    // Both cases use the same data folder, so the second starts with the diamonds won in the
    // first; that is why the balance is compared with the one before.
    for (const Case& c : cases) {
        start("150 tap gift\n152 " + std::string(c.answer) + "\n", 140);
        // A free gift already taken, so the button may offer the video.
        Prefs::saveNextGiftTimestamp(DateTime::nowUtc() + 60 * SECOND);
        Prefs::saveNextGiftTimestampIsUtc(true);
        model->nextGiftTime = 0;
        ASSERT_TRUE(model->isVideoGiftAvailable());
        // The button is set to the video by hand at frame 140, as the type is otherwise drawn at
        // random. The script then taps it at 150 and answers the video at 152.
        controller->showGift(GiftType::Video);
        const int32_t before = Prefs::loadDiamonds();
        // Frame 160, after both the tap and the answer.
        game->step(20);
        GiftRewardController* popup = controller->giftRewardController.get();
        ASSERT_TRUE(popup);
        EXPECT_EQ(popup->isShown(), c.granted) << c.what;
        if (c.granted) {
            EXPECT_EQ(popup->text.get()->text(), model->videoGiftReward.amountCaption());
            EXPECT_FALSE(popup->doubleButton.get()->activeSelf()) << "a video gift is never doubled";
            // Hidden before the balance is read below, as a booked reward is handed over at the
            // latest when its pop-up goes.
            popup->hide();
        }
        EXPECT_EQ(Prefs::loadDiamonds() - before, c.granted ? model->videoGiftReward.amount : 0) << c.what;
        // Category 5 is the one the free gift's opening raised to 1 in the first test.
        EXPECT_EQ(Prefs::loadAchievementProgress(5), 0) << "only the free gift counts for the achievement";
        game.reset();
    }
}

}  // namespace
}  // namespace zv
