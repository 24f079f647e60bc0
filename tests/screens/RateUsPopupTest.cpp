// The rating prompt in the real game scene, headless: when it opens, and what its three buttons keep.

#include "support/HeadlessGame.h"
#include "support/LogCapture.h"

#include "platform/core/DateTime.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "game/GameController.h"
#include "progress/Prefs.h"
#include "run/DevSwitches.h"
#include "screens/RateUsPopup.h"

#include <gtest/gtest.h>

#include <functional>

namespace zv {
namespace {

constexpr int64_t MINUTE = 60 * DateTime::TICKS_PER_SECOND;
// A fixed moment, so that the ages counted back from it are exact to the minute.
const int64_t NOW = DateTime::fromCivil(2026, 12, 24, 12, 0, 0);

// The clock stands still while a test runs, so the answer of tryOpenRateUsPopup depends only on
// the score passed in and the three values that given stores.
class RateUsPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the game is made, so nothing that reads the time at start-up sees the real
        // clock.
        DateTime::setNowOverride(NOW);
        DevSwitches::god = false;
        game = std::make_unique<test::HeadlessGame>("game", 1);
        ASSERT_TRUE(game->ok());
        Prefs::saveVisitedMainMenu(true);  // a returning player: runs end on the results
        game->step(2);
        GameObject* o = game->scene().findRoot("RateUsPopup");
        ASSERT_NE(o, nullptr);
        popup = o->getComponent<RateUsPopup>();
        ASSERT_NE(popup, nullptr);
    }
    void TearDown() override {
        game.reset();
        // The clock override and the game mode belong to the whole process and would otherwise
        // carry over into the next test.
        DateTime::setNowOverride(std::nullopt);
        GameModel::gameMode = GameModel::GameMode::Undefined;
    }
    // The stored state the rule reads.
    void given(int32_t counter, int64_t minutesSinceFirstLaunch, bool available = true) {
        Prefs::saveRateUsGameDelayCount(counter);
        // The launch is placed back from the fixed clock: 65 minutes before 12:00 is 10:55.
        Prefs::saveFirstGameLaunchTime(NOW - minutesSinceFirstLaunch * MINUTE);
        Prefs::saveRateUsAvailable(available);
    }

    std::unique_ptr<test::HeadlessGame> game;
    RateUsPopup* popup = nullptr;
};

TEST_F(RateUsPopupTest, OpensForAHighEnoughScoreAfterEnoughGamesAndMinutes) {
    struct Case {
        const char* what;
        int32_t score, counter;
        int64_t minutes;
        bool available, opens;
    };
    // Each refused case fails exactly one condition and meets the others, so it shows that this
    // condition alone is enough to refuse.
    const Case cases[] = {
        {"the first chance", 20, 6, 65, true, true},
        {"58 minutes", 20, 6, 58, true, true},
        // The whole hour and two minutes count, not the two past the hour.
        {"62 minutes", 20, 6, 62, true, true},
        {"too early", 20, 6, 4, true, false},
        {"a score of 19", 19, 6, 65, true, false},
        {"five games are not more than five", 20, 5, 65, true, false},
        {"after rate or never", 500, 60, 650, false, false},
    };
    for (const Case& c : cases) {
        given(c.counter, c.minutes, c.available);
        EXPECT_EQ(popup->tryOpenRateUsPopup(c.score), c.opens) << c.what;
        EXPECT_EQ(popup->isShown(), c.opens) << c.what;
        // Closed with later, since the other two buttons would also switch the question off in the
        // store.
        if (popup->isShown()) popup->laterButtonClick();
    }
}

TEST_F(RateUsPopupTest, RateAndNeverStopTheQuestionAndLaterKeepsIt) {
    struct Case {
        const char* what;
        std::function<void(RateUsPopup&)> press;
        bool rates, availableAfter;
    };
    const Case cases[] = {
        {"rate", [](RateUsPopup& p) { p.rateUsButtonClick(); }, true, false},
        {"never", [](RateUsPopup& p) { p.neverButtonClick(); }, false, false},
        {"later", [](RateUsPopup& p) { p.laterButtonClick(); }, false, true},
    };
    for (const Case& c : cases) {
        // Stored again for each case, because rate and never leave the question unavailable.
        given(6, 65);
        ASSERT_TRUE(popup->tryOpenRateUsPopup(20)) << c.what;
        // The capture begins after the prompt opened, just before the press, so the link has to
        // come from the button.
        test::LogCapture log;
        c.press(*popup);
        EXPECT_FALSE(popup->isShown()) << c.what;
        EXPECT_EQ(Prefs::loadRateUsAvailable(), c.availableAfter) << c.what;
        EXPECT_EQ(popup->tryOpenRateUsPopup(20), c.availableAfter) << c.what << ": asked again after a later best";
        EXPECT_EQ(log.has("app: open https://"), c.rates) << c.what;
        // After later the second try has opened the prompt again, and the next case needs it
        // closed.
        if (popup->isShown()) popup->hide();
    }
}

TEST_F(RateUsPopupTest, TheEndOfANormalOrHardRunCountsAndATimeAttackOneDoesNot) {
    struct Case {
        GameModel::GameMode mode;
        int32_t counted;
    };
    for (const Case& c : {Case{GameModel::GameMode::Normal, 1}, Case{GameModel::GameMode::Hard, 1},
                          Case{GameModel::GameMode::TimeAttack, 0}}) {
        // From a counter of 0 the value read at the end is exactly what this run added.
        given(0, 0);
        auto* gc = findService<GameController>();
        ASSERT_NE(gc, nullptr);
        gc->startGame(c.mode);
        game->step(40);
        gc->fall();  // line 0: no continue offer, the results come at once
        game->step(60);
        EXPECT_EQ(Prefs::loadRateUsGameDelayCount(), c.counted) << GameModel::getGameModeName();
        // The run has used up the scene, so the next mode gets a new game and a new popup. SetUp
        // comes last, which leaves gtest's own TearDown a complete fixture to close.
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace zv
