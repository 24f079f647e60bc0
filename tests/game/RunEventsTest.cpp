// The run's events heard by a subscriber, in a headless run of the real game scene: what a run says and
// in which order, and that a subscription ends with its object and with the scene.

#include "support/GameSceneFixture.h"

#include "screens/NormalStatsController.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/RewardedVideo.h"
#include "progress/DiamondsModel.h"
#include "run/RunContext.h"
#include "scoring/GameStats.h"
#include "scoring/ScoreModel.h"
#include "game/ContinueGameController.h"
#include "game/GameController.h"
#include "skills/BoostModel.h"
#include "hud/BoostButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

using RunEventsTest = test::GameSceneFixture;

// Subscribes owner to every event of the run but the pickups (which depend on where the climb goes),
// writing one line per event into log.
void listen(RunEvents& e, ObjectHandle owner, std::vector<std::string>& log) {
    e.runStarted.subscribe(owner, [&log](GameModel::GameMode m) {
        log.push_back("started " + GameModel::getGameModeName(m));
    });
    e.lineReached.subscribe(owner, [&log](int32_t n) { log.push_back("line " + std::to_string(n)); });
    e.scoreChanged.subscribe(owner, [&log](int32_t s) { log.push_back("score " + std::to_string(s)); });
    e.died.subscribe(owner, [&log](const std::string& cause) { log.push_back("died " + cause); });
    e.revived.subscribe(owner, [&log] { log.push_back("revived"); });
    e.paused.subscribe(owner, [&log] { log.push_back("paused"); });
    e.resumed.subscribe(owner, [&log] { log.push_back("resumed"); });
    e.runEnded.subscribe(owner, [&log] { log.push_back("ended"); });
}

std::vector<std::string> climbed(int32_t from, int32_t to) {
    std::vector<std::string> out;
    for (int32_t n = from; n <= to; n++) {
        out.push_back("line " + std::to_string(n));
        out.push_back("score " + std::to_string(n));
    }
    return out;
}

TEST_F(RunEventsTest, ARunIsHeardInTheOrderItHappens) {
    std::vector<std::string> log;
    GameObject* listener = game->scene().createObject("Listener");
    listen(findService<RunContext>()->events(), listener->handle(), log);

    startRun();
    climb(3);
    ASSERT_EQ(gc->getCurrentLine(), 3) << "the climb keeps to the path";
    gc->pauseGame();
    gc->pauseGame();  // pausing a paused run says nothing more
    gc->unpauseGame();
    climb(2);
    fallIntoAGap();
    ASSERT_TRUE(gc->isGameOver());
    ASSERT_LT(gc->getCurrentLine(), 10) << "no continue offer below line 10: the run ends half a second later";
    game->step(40);

    std::vector<std::string> expected{"started " + GameModel::getGameModeName(GameModel::GameMode::Normal)};
    for (auto& e : climbed(1, 3)) expected.push_back(e);
    expected.push_back("paused");
    expected.push_back("resumed");
    // The line fallen into is no line reached.
    for (auto& e : climbed(4, gc->getCurrentLine() - 1)) expected.push_back(e);
    expected.push_back(std::string("died ") + GameStats::DEATH_CAUSE_FALL);
    expected.push_back("ended");
    EXPECT_EQ(log, expected);
}

TEST_F(RunEventsTest, AContinueIsADeathAndARevivalAndTheRunGoesOn) {
    std::vector<std::string> log;
    listen(findService<RunContext>()->events(), game->scene().createObject("Listener")->handle(), log);
    startRun();
    climb(12);
    ASSERT_GE(gc->getCurrentLine(), 10);
    findService<DiamondsModel>()->setDiamonds(1000);
    RewardedVideo::setEnabled(false);
    fallIntoAGap();
    game->step(90);  // the offer comes a moment after the game-over sequence starts
    std::vector<std::string> spent;
    findService<RunContext>()->events().diamondsSpent.subscribe(
        game->scene().createObject("Till")->handle(),
        [&spent](DiamondsModel::Sink s, int32_t n) { spent.push_back(DiamondsModel::sinkName(s) + (" " + std::to_string(n))); });
    const int32_t cost = gc->continueFlow().getContinueCost();
    findService<ContinueGameController>()->continueGameForDiamonds();
    EXPECT_EQ(spent, (std::vector<std::string>{DiamondsModel::sinkName(DiamondsModel::Sink::BuyContinueGame) +
                                                (" " + std::to_string(cost))}));
    game->step(40);
    ASSERT_FALSE(gc->isGameOver());
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
              (std::vector<std::string>{std::string("died ") + GameStats::DEATH_CAUSE_FALL, "revived"}));
    const int32_t from = gc->getCurrentLine();
    climb(1);
    EXPECT_EQ(log.back(), "score " + std::to_string(gc->parts.scoreModel->getScore()));
    EXPECT_EQ(log[log.size() - 2], "line " + std::to_string(from + 1)) << "the climb goes on from the safe brick";
}

// What the wallet, the backpack and the boost do in a run is heard too: a diamond collected, a bomb, a
// boost bought, a continue paid.
TEST_F(RunEventsTest, TheWalletTheBackpackAndTheBoostAreHeard) {
    std::vector<std::string> log;
    ObjectHandle me = game->scene().createObject("Listener")->handle();
    RunEvents& e = findService<RunContext>()->events();
    e.diamondsCollected.subscribe(me, [&log](int32_t n) { log.push_back("collected " + std::to_string(n)); });
    e.bombUsed.subscribe(me, [&log] { log.push_back("bomb"); });
    e.boostUsed.subscribe(me, [&log] { log.push_back("boost"); });
    e.diamondsSpent.subscribe(me, [&log](DiamondsModel::Sink s, int32_t n) {
        log.push_back(std::string(DiamondsModel::sinkName(s)) + " " + std::to_string(n));
    });
    startRun();
    GameObject* d = game->scene().instantiate("DiamondPickup", Vec3{0, 8, 0}, &gc->gameObject());
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->find("Item"), nullptr);
    gc->pickups().pickupDiamondAndDestroy(*d->find("Item"));
    gc->pickups().useBomb();
    const int32_t cost = buyBoostWithDiamonds();
    const int32_t value = gc->getCurrentLevel().diamondValue;
    EXPECT_EQ(log, (std::vector<std::string>{"collected " + std::to_string(value), "bomb",
                                             std::string(DiamondsModel::sinkName(DiamondsModel::Sink::BuyBoost)) +
                                                 " " + std::to_string(cost),
                                             "boost"}));
}

TEST_F(RunEventsTest, ASubscriptionEndsWithItsObjectAndWithTheScene) {
    RunEvents& events = findService<RunContext>()->events();
    // The scene's own listeners (the mode unlocks) are there before the test's.
    const size_t own = events.lineReached.size();
    std::vector<std::string> kept, dropped;
    GameObject* keeper = game->scene().createObject("Keeper");
    GameObject* leaver = game->scene().createObject("Leaver");
    ObjectHandle keeperHandle = keeper->handle();
    listen(events, keeperHandle, kept);
    listen(events, leaver->handle(), dropped);
    ASSERT_EQ(events.lineReached.size(), own + 2);

    startRun();
    climb(2);
    game->scene().destroy(leaver);
    game->step(1);
    EXPECT_EQ(events.lineReached.size(), own + 1);
    climb(2);
    std::vector<std::string> firstTwo{"started " + GameModel::getGameModeName(GameModel::GameMode::Normal)};
    for (auto& e : climbed(1, 2)) firstTwo.push_back(e);
    EXPECT_EQ(dropped, firstTwo);
    EXPECT_EQ(kept.back(), "score 4") << "the other subscriber still hears";

    // Back to the menu from the results reloads the scene: the keeper and its subscriptions go with
    // the old scene.
    fallIntoAGap();
    ASSERT_LT(gc->getCurrentLine(), 10) << "no continue offer: the results come half a second later";
    game->step(40);
    auto* results = game->scene().findRoot("ResultsPopup")->getComponent<NormalStatsController>();
    ASSERT_TRUE(results && results->isShown());
    results->backToMenu();
    game->step(2 * 60);
    gc = findService<GameController>();
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(gc->getCurrentLine(), -1) << "back on the title";
    EXPECT_FALSE(keeperHandle.isValid());
    EXPECT_EQ(gc->events().lineReached.size(), own) << "only the new scene's own listeners";
    const size_t heard = kept.size();
    startRun();
    climb(2);
    EXPECT_EQ(kept.size(), heard) << "nothing of the new run reaches the old scene's subscriber";
}

}  // namespace
}  // namespace zv
