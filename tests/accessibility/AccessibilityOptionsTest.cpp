// The accessibility options in the real game scene: reduced motion keeps the camera still through a Hard
// run full of shakes, one-switch play climbs with a single switch, and the options' own rules (the
// store, the flags' overrides, the defaults without a service).

#include "support/GameSceneFixture.h"
#include "support/HeadlessGame.h"

#include "camera/CameraController.h"
#include "dev/AutoPlayer.h"
#include "effects/EffectsController.h"
#include "effects/FlashBang.h"
#include "platform/graphics/ParticleSystem.h"
#include "game/GameController.h"
#include "input/InputController.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiText.h"
#include "progress/Prefs.h"
#include "run/DevSwitches.h"
#include "run/GameModel.h"
#include "accessibility/AccessibilityOptions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zv {
namespace {

// What the camera and the flash did over a Hard run: bought boosts (a flash, the view shaking all the
// way up, a flash), then the autoplayer climbing under the level's tilt, crushers and all.
class ReducedMotionRun : public test::GameSceneFixture {
public:
    struct Motion {
        int tiltedFrames = 0;
        int shakenFrames = 0;
        int flashFrames = 0;
        int32_t line = 0;
    };
    Motion play(bool reducedMotion) {
        Motion m;
        AccessibilityOptions options;
        options.overrideReducedMotion(reducedMotion);
        options.registerWithApp();
        seed = 3;
        DevSwitches::god = true;
        GameSceneFixture::SetUp();
        startRun(GameModel::GameMode::Hard);
        GameObject* player = game->scene().createObject("AutoPlayer");
        player->addComponent<AutoPlayer>();
        const CameraController* cam = gc->cameraController;
        FlashBang* flash = gc->parts.flashBang.get();
        EXPECT_NE(cam, nullptr);
        EXPECT_NE(flash, nullptr);
        for (int f = 0; f < 6000 && cam && flash; ++f) {
            // A boost now and then, bought on its button as a player would.
            if (f % 1500 == 0 && !gc->isBoosting()) buyBoostWithDiamonds();
            game->step(1);
            if (cam->transform().rotation() != 0.0f) ++m.tiltedFrames;
            if (cam->shakeBasePosition) ++m.shakenFrames;
            if (flash->opacity() > 0) ++m.flashFrames;
            m.line = std::max(m.line, gc->state().currentLine);
        }
        TearDown();
        return m;
    }
    void SetUp() override {}
    void TestBody() override {}
};

TEST(AccessibilityOptions, ReducedMotionKeepsTheCameraStillThroughAHardRunThatShakesIt) {
    ReducedMotionRun run;
    const ReducedMotionRun::Motion moving = run.play(false);
    const ReducedMotionRun::Motion still = run.play(true);
    // The same run without the option tilts, shakes and flashes, or the check would prove nothing.
    EXPECT_GT(moving.tiltedFrames, 0);
    EXPECT_GT(moving.shakenFrames, 0);
    EXPECT_GT(moving.flashFrames, 0);
    EXPECT_EQ(still.tiltedFrames, 0);
    EXPECT_EQ(still.shakenFrames, 0);
    EXPECT_EQ(still.flashFrames, 0);
    EXPECT_GT(still.line, 100) << "the run went on";
}

TEST(AccessibilityOptions, OneSwitchAutoplayClimbsPastLineThirtyWithTheSwitchAlone) {
    AccessibilityOptions options;
    options.overrideOneSwitch(true);
    options.registerWithApp();
    GameModel::gameMode = GameModel::GameMode::Normal;
    int32_t best = 0;
    int turns = 0;
    {
        test::HeadlessGame game("game", 1);
        ASSERT_TRUE(game.ok());
        GameObject* player = game.scene().createObject("AutoPlayer");
        player->addComponent<AutoPlayer>();
        game.scene().keepAcrossReloads(player);
        bool lastRight = true;
        for (int f = 0; f < 2400; ++f) {
            game.step(1);
            GameController* gc = findService<GameController>();
            InputController* input = findService<InputController>();
            if (!gc || !input) continue;
            if (input->oneSwitchJumpsRight() != lastRight) ++turns;
            lastRight = input->oneSwitchJumpsRight();
            best = std::max(best, gc->state().currentLine);
            if (gc->isGameOver()) break;
        }
    }
    GameModel::gameMode = GameModel::GameMode::Undefined;
    EXPECT_GT(best, 30);
    EXPECT_GT(turns, 0) << "the track needed both directions";
}

// One-switch play driven through the input script: each case is a few script lines after the run has
// control, and what the square and the cue do.
class OneSwitchScriptTest : public test::GameSceneFixture {
public:
    void SetUp() override {
        options_.overrideOneSwitch(true);
        options_.registerWithApp();
        GameSceneFixture::SetUp();
    }
    AccessibilityOptions options_;
};

TEST_F(OneSwitchScriptTest, ShortPressesJumpTheCuedWayAndLongPressesAndTheSecondSwitchTurn) {
    struct Case {
        const char* name;
        const char* lines;  // {0}: the first frame with control
        int lineGain;       // lines climbed
        bool endsRight;     // the cue afterwards
    };
    // startRun ends on frame 42; the script's frames count from the engine's first.
    const Case cases[] = {
        {"space", "50 key Space\n", 1, true},
        {"return", "50 key Return\n", 1, true},
        {"tap anywhere", "50 down 100 100\n51 up 100 100\n", 1, true},
        {"pad a", "50 pad a\n", 1, true},
        {"long press turns, no jump", "50 down 400 500\n90 up 400 500\n", 0, false},
        {"second switch turns", "50 key Down\n", 0, false},
        {"pad y turns", "50 pad y\n", 0, false},
        {"turn then jump", "50 key s\n60 key Space\n", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        inputScript = c.lines;
        GameSceneFixture::SetUp();
        startRun();
        InputController* input = findService<InputController>();
        ASSERT_NE(input, nullptr);
        EXPECT_TRUE(input->oneSwitchJumpsRight()) << "the cue starts on the right";
        const int32_t before = gc->state().currentLine;
        game->step(70);
        EXPECT_EQ(gc->state().currentLine - before, c.lineGain);
        EXPECT_EQ(input->oneSwitchJumpsRight(), c.endsRight);
        // The run's clock, and with it the lava, waits for the first move.
        EXPECT_EQ(gc->state().runTimer > 0, c.lineGain > 0);
    }
}

// The confetti of a best score: with reduced motion it still shows, spread over a disc, and nothing in
// it moves (no speed, no gravity); without, it bursts as authored.
class ConfettiTest : public test::GameSceneFixture {
public:
    void SetUp() override {
        options_.overrideReducedMotion(reducedMotion);
        options_.registerWithApp();
        GameSceneFixture::SetUp();
    }
    bool reducedMotion = true;
    AccessibilityOptions options_;
};

TEST_F(ConfettiTest, WithReducedMotionTheConfettiShowsWhereItIsAndOtherwiseAsAuthored) {
    EffectsController* effects = findService<EffectsController>();
    ASSERT_NE(effects, nullptr);
    ParticleSystem* confetti = effects->confettiParticles.get();
    ASSERT_NE(confetti, nullptr);
    const Vec2 authoredSpeed = confetti->startSpeed, authoredGravity = confetti->gravity;
    ASSERT_GT(authoredSpeed.y, 0.0f) << "the authored burst moves, or this proves nothing";
    effects->showConfetti();
    game->step(3);
    EXPECT_GT(confetti->particleCount(), 0) << "it still shows";
    EXPECT_EQ(confetti->startSpeed, (Vec2{0, 0}));
    EXPECT_EQ(confetti->gravity, (Vec2{0, 0}));
    EXPECT_FLOAT_EQ(confetti->radius, effects->stillConfettiRadius);
    // The option goes off (a settings change): the next celebration bursts as authored.
    options_.overrideReducedMotion(false);
    options_.reload();
    effects->showConfetti();
    EXPECT_EQ(confetti->startSpeed, authoredSpeed);
    EXPECT_EQ(confetti->gravity, authoredGravity);
}

TEST(AccessibilityOptions, StoredValuesReloadFlagsOverrideAndNoServiceMeansDefaults) {
    EXPECT_FALSE(AccessibilityOptions::current().reducedMotion());
    EXPECT_EQ(AccessibilityOptions::current().textSize(), 100);
    test::HeadlessGame game("demo", 1);
    ASSERT_TRUE(game.ok());
    AccessibilityOptions options;
    options.registerWithApp();
    Prefs::saveHighContrast(true);
    Prefs::saveTextSize(130);
    options.reload();
    EXPECT_TRUE(AccessibilityOptions::current().highContrast());
    EXPECT_EQ(AccessibilityOptions::current().textSize(), 130);
    EXPECT_FLOAT_EQ(UiText::textScale(), 1.3f);
    // A flag wins over the store for the run, and is not written.
    options.overrideTextSize(100);
    options.overrideReducedMotion(true);
    options.reload();
    EXPECT_EQ(options.textSize(), 100);
    EXPECT_TRUE(options.reducedMotion());
    EXPECT_FALSE(Prefs::loadReducedMotion());
    EXPECT_EQ(Prefs::loadTextSize(), 130);
    // Bad values read as the defaults.
    AccessibilityOptions other;
    other.overrideTextSize(175);
    other.reload();
    EXPECT_EQ(other.textSize(), 100);
}

}  // namespace
}  // namespace zv
