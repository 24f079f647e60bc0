// The run's economy in the real game scene: diamonds, the backpack, helmets, the magnet and rush timers,
// the boost and its landing, and the continue offer with its revival.

#include "support/GameSceneFixture.h"

#include "screens/NormalStatsController.h"
#include "effects/FlashBang.h"
#include "track/LineGenerator.h"
#include "platform/scene/Template.h"
#include "platform/input/Input.h"
#include "platform/audio/AudioSource.h"
#include "audio/AudioManager.h"

#include "game/ContinueGameController.h"
#include "scoring/GameStats.h"
#include "hud/Hand.h"
#include "scoring/ScoreModel.h"
#include "skills/SkillsModel.h"
#include "pickups/DiamondRushModel.h"
#include "pickups/MagnetModel.h"
#include "platform/scene/GameObject.h"
#include "platform/input/InputScript.h"
#include "platform/services/RewardedVideo.h"
#include "platform/ui/UiText.h"
#include "platform/store/Settings.h"
#include "platform/core/Time.h"
#include "progress/DiamondsModel.h"
#include "progress/Prefs.h"
#include "game/GameController.h"
#include "input/InputController.h"
#include "square/SquareController.h"
#include "square/SquareSprite.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <map>

namespace zv {
namespace {

// Skill levels are saved to Prefs and then read by loadSkills(), in that order, and mostly before
// startRun() so that the run begins with them. The tests then drive the controllers directly and
// step the game for whatever takes time, at 60 frames a second.
class PickupsTest : public test::GameSceneFixture {
public:
    // Set in the constructor because the framework runs that before SetUp(), which builds the
    // game.
    PickupsTest() { seed = 21; }

    // Starts a run, climbs past line 10 and falls, with no rewarded video to offer: the continue offer
    // a moment after the death, or nullptr (after a failure) when it did not open.
    ContinueGameController* dieWithTheOfferOpen() {
        startRun();
        climb(14);
        // An EXPECT and not an ASSERT, since ASSERT macros can only be used in functions that
        // return void. The caller checks the returned pointer instead.
        EXPECT_GE(gc->state().currentLine, 10);
        // Switched off before the fall, so that the offer opens with no video behind it.
        RewardedVideo::setEnabled(false);
        fallIntoAGap();
        game->step(90);  // the game-over sequence's half second, then the offer's moment
        ContinueGameController* offer = findService<ContinueGameController>();
        EXPECT_TRUE(offer && offer->isShown());
        return offer && offer->isShown() ? offer : nullptr;
    }
};

// Half the score, with a tie going to the even number: 5 gives 2.5 and so 2, 7 gives 3.5 and so 4.
// Always rounding up would fail on 5, always rounding down on 7.
TEST_F(PickupsTest, ContinueCostHalvesToEven) {
    startRun();
    struct Case {
        int score, cost;
    } cases[] = {{5, 2}, {6, 3}, {7, 4}, {100, 50}, {0, 0}};
    for (auto& c : cases) {
        int now = gc->parts.scoreModel->getScore();
        // The model only adds, so each case adds the difference from the score before it: +1 from
        // 5 to 6, -100 from 100 to 0.
        gc->parts.scoreModel->addScore(c.score - now);
        EXPECT_EQ(gc->continueFlow().getContinueCost(), c.cost) << c.score;
    }
    // The last case left the score at 0, so the cost of 6 can only come from the line: 13 halves
    // to 6.5, and the tie goes to the even 6.
    GameModel::gameMode = GameModel::GameMode::TimeAttack;
    gc->state().currentLine = 13;
    EXPECT_EQ(gc->continueFlow().getContinueCost(), 6) << "time attack pays by the line";
}

// A diamond looks like what it is worth: the level table's values 1, 2 and 3 each have their own
// template (colour, size, facet), chosen by the level of the diamond's line.
TEST_F(PickupsTest, ADiamondLooksLikeItsValue) {
    GameModel::gameMode = GameModel::GameMode::Normal;
    LineGenerator& gen = gc->generator();
    for (const auto& [line, look] : std::vector<std::pair<int32_t, std::string>>{
             {0, "DiamondPickup"}, {130, "DiamondPickup2"}, {400, "DiamondPickup3"}}) {
        // Looked up only to make a failure readable: the message then tells the value of the
        // line's level beside the template that was chosen.
        const int32_t value = gc->track().table.levels[static_cast<size_t>(gc->track().getLineLevelNumber(line))].diamondValue;
        const Template* t = gen.getPickupTemplate(Pickups::diamond, line);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->name(), look) << "line " << line << " gives " << value;
    }
    // The mode is static, so it is put back for the tests that follow.
    GameModel::gameMode = GameModel::GameMode::Undefined;
}

TEST_F(PickupsTest, ADiamondFillsTheWalletAndTheRunCounter) {
    startRun();
    int before = findService<DiamondsModel>()->diamonds();
    GameObject* d = game->scene().instantiate("DiamondPickup", Vec3{0, 8, 0}, &gc->gameObject());
    ASSERT_NE(d, nullptr);
    gc->pickups().pickupDiamondAndDestroy(*d->find("Item"));
    // Wallet and run counter both grow by the level's value, not by 1 for each diamond taken. The
    // wallet is compared with its earlier amount because it may not start empty.
    EXPECT_EQ(findService<DiamondsModel>()->diamonds(), before + gc->state().currentLevel.diamondValue);
    EXPECT_EQ(findService<GameStats>()->runPickupDiamond, gc->state().currentLevel.diamondValue);
    EXPECT_FALSE(ObjectHandle(d).isValid()) << "the whole pickup goes";
}

TEST_F(PickupsTest, BackpackKeepsItemsInSlotOrderAndUsesOverflowAtOnce) {
    // Level 1 of the skill and the power-up on top of it together give the two slots. Loading
    // comes first, so that the power-up raises the level just saved.
    Prefs::saveSkillLevel("backpack", 1);
    findService<SkillsModel>()->loadSkills();
    findService<SkillsModel>()->powerUpSkills();  // two slots
    startRun();
    Hand* hand = findService<Hand>();
    // Slots are numbered from 1. Checking the size first means the lookups below read slots that
    // exist.
    ASSERT_EQ(hand->itemsDictionary.size(), 2u);
    hand->takeItem(Hand::Items::Bomb);
    hand->takeItem(Hand::Items::Magnet);
    EXPECT_EQ(hand->itemsDictionary[1], Hand::Items::Bomb);
    EXPECT_EQ(hand->itemsDictionary[2], Hand::Items::Magnet);
    int bombs = findService<GameStats>()->runUseBomb;
    // A bomb is used here because its uses are counted, so the counter shows that the third item
    // was spent and not lost.
    hand->takeItem(Hand::Items::Bomb);  // full: used at once
    EXPECT_EQ(findService<GameStats>()->runUseBomb, bombs + 1);
    // Using an item empties its slot but leaves slot 2 as it was, so the next item has to go into
    // the gap and not behind the magnet.
    hand->useItem(1);
    EXPECT_EQ(hand->itemsDictionary[1], Hand::Items::Empty);
    hand->takeItem(Hand::Items::Bomb);
    EXPECT_EQ(hand->itemsDictionary[1], Hand::Items::Bomb) << "the first free slot again";
}

TEST_F(PickupsTest, ABombClearsAheadAndNeverLeavesANegativeCounter) {
    startRun();
    struct Case {
        int bombLevel;
        int expected;
    } cases[] = {{0, 0}, {3, 20 - 6}};
    for (auto& c : cases) {
        Prefs::saveSkillLevel("bomb", c.bombLevel);
        findService<SkillsModel>()->loadSkills();
        // Cleared for each case, so the counter shows this bomb alone.
        gc->track().clearLinesCounter = 0;
        gc->pickups().useBomb();
        int range = findService<SkillsModel>()->getBombRange();
        // The counter holds only the part of the range that reaches beyond the lines ahead. With a
        // range of 20 and 6 lines ahead it is 14; with a range shorter than the lines ahead the
        // difference is negative, and 0 is stored.
        EXPECT_EQ(gc->track().clearLinesCounter, std::max(0, range - gc->linesAhead)) << "bomb level " << c.bombLevel;
        EXPECT_GE(gc->track().clearLinesCounter, 0);
    }
}

TEST_F(PickupsTest, HelmetPickupsAddHitsUpToTheShieldValue) {
    Prefs::saveSkillLevel("shield", 3);
    findService<SkillsModel>()->loadSkills();
    startRun();
    int most = findService<SkillsModel>()->getShieldDurability();
    // At least 3, so that one hit can be taken away below and still leave a shield.
    ASSERT_GE(most, 3);
    EXPECT_EQ(SkillsModel::shieldDurability, most);
    EXPECT_TRUE(gc->parts.square->isWearingShield());
    // Stands in for one absorbed hit. The first hat gives it back, and the second arrives at the
    // full value, where it must add nothing.
    SkillsModel::shieldDurability = most - 1;
    GameObject* hat = game->scene().instantiate("HatPickup", Vec3{0, 8, 0}, &gc->gameObject());
    gc->pickups().pickupHat(*hat->find("Item"));
    EXPECT_EQ(SkillsModel::shieldDurability, most);
    GameObject* hat2 = game->scene().instantiate("HatPickup", Vec3{0, 8, 0}, &gc->gameObject());
    gc->pickups().pickupHat(*hat2->find("Item"));
    EXPECT_EQ(SkillsModel::shieldDurability, most) << "never beyond the shield skill's value";
}

TEST_F(PickupsTest, MagnetAndRushTimersEndEvenWhenTheSkillDropsMidRun) {
    Prefs::saveSkillLevel("magnet", 1);
    Prefs::saveSkillLevel("diamond_rush", 1);
    findService<SkillsModel>()->loadSkills();
    startRun();
    findService<MagnetModel>()->startMagnet();
    EXPECT_EQ(gc->state().useMagnetInSingleGame, 1) << "the run counts the magnet it started";
    findService<DiamondRushModel>()->startEffect();
    // Both timers have to be running, or finding them at 0 at the end would prove nothing.
    ASSERT_GT(findService<MagnetModel>()->timer, 0);
    ASSERT_GT(findService<DiamondRushModel>()->timer, 0);
    Prefs::saveSkillLevel("magnet", 0);
    Prefs::saveSkillLevel("diamond_rush", 0);
    // Loading level 0 while the effects run leaves timers longer than the new duration. They must
    // still finish at exactly 0 and not carry on or go below it.
    findService<SkillsModel>()->loadSkills();  // as when a power-up ends mid-run: durations 0
    game->step(2);
    EXPECT_EQ(findService<MagnetModel>()->timer, 0);
    EXPECT_EQ(findService<DiamondRushModel>()->timer, 0);
}

TEST_F(PickupsTest, BoostLandsOnItsLineOnTheEvenGrid) {
    Prefs::saveSkillLevel("boost", 1);
    findService<SkillsModel>()->loadSkills();
    startRun();
    int distance = findService<SkillsModel>()->getBoostDistance();
    ASSERT_GE(distance, 16);
    gc->moveRight();  // line 1, x = 3: an odd line right of the middle
    land();
    gc->startBoost();
    // Known as soon as the boost starts: although the square leaves from x = 3, its landing place
    // is in the middle.
    EXPECT_FLOAT_EQ(gc->boost().destinationPositionX(), 0.0f);
    EXPECT_FALSE(findService<InputController>()->isInputReceiver()) << "no moves in flight";
    // Ten seconds at most, so a boost that never lands fails the check below instead of hanging
    // the test.
    for (int k = 0; k < 600 && gc->isBoosting(); k++) game->step(1);
    EXPECT_FALSE(gc->isBoosting());
    EXPECT_EQ(gc->state().currentLine, distance);
    // The landing has to be on a harmless brick, or the square would come out of the boost
    // straight into a death.
    EXPECT_TRUE(gc->track().isHarmlessBrick(gc->state().currentLine, gc->state().currentX)) << "landed on the brick made for it";
    EXPECT_TRUE(findService<InputController>()->isInputReceiver());
    EXPECT_FALSE(gc->isGameOver());
}

TEST_F(PickupsTest, ContinueOfferCountsDownAndPayingRevivesOnTheSafeBrick) {
    startRun();
    climb(14);
    ASSERT_GE(gc->state().currentLine, 10);
    // Far more than the cost, so the payment goes through and the sum left can be checked exactly.
    findService<DiamondsModel>()->setDiamonds(1000);
    RewardedVideo::setEnabled(false);
    fallIntoAGap();
    ASSERT_TRUE(gc->isGameOver());
    // Noted after the fall and before paying, because the revival must bring the square back to
    // this line.
    int safeLine = gc->state().lastLineNumber;
    game->step(90);  // the offer comes a moment after the game-over sequence starts
    ContinueGameController* offer = findService<ContinueGameController>();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(offer->isShown());
    EXPECT_EQ(offer->countdownText->text(), "5");
    // A little over a second, so the countdown has passed one whole step and is not caught on its
    // edge.
    game->step(65);
    EXPECT_EQ(offer->countdownText->text(), "4");
    // Read before paying, so the wallet is checked against the price that was on offer.
    int cost = gc->continueFlow().getContinueCost();
    offer->continueGameForDiamonds();
    EXPECT_FALSE(offer->isShown());
    FlashBang* flash = gc->parts.flashBang.get();
    ASSERT_NE(flash, nullptr);
    float brightest = 0;
    // The flash rises and fades, so its peak over 40 frames is what counts; a single frame could
    // miss it.
    for (int k = 0; k < 40; k++) {
        game->step(1);
        brightest = std::max(brightest, flash->opacity());
    }
    EXPECT_GT(brightest, 0.5f) << "the revival is seen: a flash as the square comes back";
    EXPECT_FALSE(gc->isGameOver());
    EXPECT_EQ(gc->state().currentLine, safeLine);
    EXPECT_EQ(findService<DiamondsModel>()->diamonds(), 1000 - cost);
    EXPECT_EQ(findService<GameStats>()->runContinueGameUsed, "diamonds");
    EXPECT_TRUE(findService<InputController>()->isInputReceiver());
    // A second death ends the run: no second offer.
    fallIntoAGap();
    ASSERT_TRUE(gc->isGameOver());
    // Longer than the 90 frames the first offer needed, so a second one would have had time to
    // open.
    game->step(120);
    EXPECT_FALSE(offer->isShown());
}

// The continue's sounds: a click always; the till only when the payment is taken, a woosh when the
// wallet is short.
TEST_F(PickupsTest, ARefusedContinueWooshesAndOnlyAPaidOneRingsTheTill) {
    ContinueGameController* offer = dieWithTheOfferOpen();
    ASSERT_NE(offer, nullptr);
    AudioManager* audio = findService<AudioManager>();
    ASSERT_NE(audio, nullptr);
    struct Case {
        int32_t wallet;
        bool paid;
    } cases[] = {{0, false}, {1000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wallet);
        // Sounds from the attempt before may still be playing and would be taken for this one's.
        audio->stopAllSounds();
        findService<DiamondsModel>()->setDiamonds(c.wallet);
        offer->continueGameForDiamonds();
        EXPECT_TRUE(audio->getAudioSource("click")->isPlaying());
        EXPECT_EQ(audio->getAudioSource("cash_register")->isPlaying(), c.paid);
        EXPECT_EQ(audio->getAudioSource("woosh")->isPlaying(), !c.paid);
        EXPECT_EQ(offer->isShown(), !c.paid);
    }
}

// Back with the continue offer open answers the offer alone (it is withdrawn); the quit question does not
// open on the same press, whichever of the two hears the frame first.
TEST_F(PickupsTest, BackOnTheContinueOfferWithdrawsItAndAsksNothingElse) {
    for (bool offerFirst : {true, false}) {
        SCOPED_TRACE(offerFirst);
        // The framework makes one game for each test, so the second order builds its own by hand.
        if (!offerFirst) {  // a fresh game for the second order
            TearDown();
            SetUp();
        }
        ContinueGameController* offer = dieWithTheOfferOpen();
        ASSERT_NE(offer, nullptr);
        // The press is fed in and both updates are called by hand, because game->step() would fix
        // the order. With no new input frame between them, both see the same press.
        Input::beginFrame();
        Input::keyPress(Key::Escape);
        Input::keyRelease(Key::Escape);
        if (offerFirst) offer->update(), gc->update();
        else gc->update(), offer->update();
        EXPECT_FALSE(offer->isShown()) << "the offer is withdrawn";
        EXPECT_FALSE(gc->isExitPromptShown()) << "and the same press asks nothing more";
    }
}

TEST_F(PickupsTest, WeightedPickupDrawFollowsTheSkillChances) {
    Prefs::saveSkillLevel("magnet", 1);
    findService<SkillsModel>()->loadSkills();
    startRun();
    SkillsModel* sk = findService<SkillsModel>();
    sk->diamondProbability = 0.25f;
    sk->magnetProbability = 0.25f;
    // The remaining chances, the zoom in the level table below included, are set to 0. That leaves
    // a quarter for diamonds, a quarter for magnets and half for nothing.
    sk->bombProbability = sk->diamondRushProbability = sk->helmetProbability = 0;
    for (auto& l : gc->track().table.levels) l.zoomProbability = 0;
    std::map<Pickups, int> seen;
    // With 8000 draws the share of a one-in-four pickup has a standard deviation of about 0.005,
    // so the margin of 0.03 is some six times that.
    const int draws = 8000;
    for (int k = 0; k < draws; k++) seen[gc->generator().getRandomPickup(100)]++;
    EXPECT_NEAR(seen[Pickups::diamond] / double(draws), 0.25, 0.03);
    EXPECT_NEAR(seen[Pickups::magnet] / double(draws), 0.25, 0.03);
    EXPECT_NEAR(seen[Pickups::none] / double(draws), 0.5, 0.03) << "what the weights fall short of 1 is no pickup";
    EXPECT_EQ(seen[Pickups::bomb], 0);
}

TEST_F(PickupsTest, AHelmetAbsorbsAsManyHitsAsTheShieldLevelGives) {
    Prefs::saveSkillLevel("shield", 2);
    findService<SkillsModel>()->loadSkills();
    startRun();
    int hits = findService<SkillsModel>()->getShieldDurability();
    ASSERT_GE(hits, 2);
    SquareSprite* body = gc->parts.square->sprite();
    // Stops one hit short of the total: with 3 hits, two leave the helmet on and the third, after
    // the loop, breaks it.
    for (int k = 1; k < hits; k++) {
        body->destroyHelmet();
        EXPECT_TRUE(body->isWearingHelmet()) << "hit " << k;
    }
    body->destroyHelmet();
    EXPECT_FALSE(body->isWearingHelmet()) << "the last hit breaks it";
    EXPECT_EQ(SkillsModel::shieldDurability, 0);
}

// Declared ahead so that both tests can stand above the shared body. As a free function it reaches
// only the fixture's public members.
void offerEndsTheRun(PickupsTest& t, bool video);

TEST_F(PickupsTest, AnOfferThatRunsOutEndsTheRun) { offerEndsTheRun(*this, false); }
TEST_F(PickupsTest, AVideoClosedEarlyEndsTheRun) { offerEndsTheRun(*this, true); }

void offerEndsTheRun(PickupsTest& t, bool video) {
    GameController* gc = t.gc;
    t.startRun();
    t.climb(12);
    // Set before the fall, since the offer depends on whether there is a video at the time of
    // death.
    RewardedVideo::setEnabled(video);
    t.game->step(200);  // the stand-in becomes ready
    t.fallIntoAGap();
    ASSERT_TRUE(gc->isGameOver());
    t.game->step(90);
    ContinueGameController* offer = findService<ContinueGameController>();
    ASSERT_TRUE(offer->isShown());
    if (video) {
        offer->continueGameForVideo();
        ASSERT_TRUE(RewardedVideo::isShowing());
        InputScript s;
        ASSERT_TRUE(s.parse("0 video close", "t"));
        // Applies the script's frame 0 by hand, whatever frame the game is on, so the video closes
        // at once and without its reward.
        s.apply(0);
    } else {
        // Six seconds, one more than the 5 the countdown starts from.
        t.game->step(6 * 60);
    }
    EXPECT_FALSE(offer->isShown());
    EXPECT_TRUE(gc->isGameOver()) << (video ? "closed early: no reward" : "the countdown ran out");
    // Half a second for the results to come up after the offer has gone.
    t.game->step(30);
    auto* results = t.game->scene().findRoot("ResultsPopup")->getComponent<NormalStatsController>();
    EXPECT_TRUE(results && results->isShown()) << "the run ended on its results";
}

}  // namespace
}  // namespace zv
