// The camera's bounds and zoom, the palette sequence, and the lava, in the real game scene.

#include "support/GameSceneFixture.h"

#include "scoring/GameStats.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/core/Time.h"
#include "audio/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "skills/SkillsModel.h"
#include "square/SquareController.h"
#include "square/SquareSprite.h"
#include "camera/CameraController.h"
#include "game/GameController.h"
#include "input/InputController.h"
#include "lava/Lava.h"
#include "run/DevSwitches.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

class GameSceneTest : public test::GameSceneFixture {
public:
    GameSceneTest() { seed = 11; }
    void SetUp() override {
        GameSceneFixture::SetUp();
        cam = gc->cameraController;
        ASSERT_NE(cam, nullptr);
    }
    CameraController* cam = nullptr;
};

TEST_F(GameSceneTest, CameraBoundsFollowTheViewSize) {
    Screen::setSize(540, 960);
    struct Case {
        float worldSize, size, maxX;
    } cases[] = {
        {10, 8, 5.5f},   // 10 - 8 * 9/16
        {12.2f, 21, 0.3875f},
        {10, 20, 0.0f},  // a view wider than the world: centred, never crossed bounds
    };
    for (auto& c : cases) {
        cam->worldSize = c.worldSize;
        cam->setSize(c.size);
        EXPECT_NEAR(cam->maxX, c.maxX, 1e-4) << c.size;
        EXPECT_NEAR(cam->minX, -c.maxX, 1e-4);
    }
}

TEST_F(GameSceneTest, ZoomReturnsLinearlyAndAnEmptyRemainderEndsAtOnce) {
    Camera* c = cam->gameObject().getComponent<Camera>();
    cam->zoomEnabled = true;
    cam->zoomFinished = true;
    cam->zoomRemainedDuration = 2.0f;
    cam->zoomZoomTimer = 0;
    game->step(60);  // 1 s of 2
    float mid = cam->zoomCameraSize + (cam->cameraSize - cam->zoomCameraSize) * 0.5f;
    EXPECT_NEAR(c->orthographicSize, mid, 0.1f);
    cam->zoomRemainedDuration = 0;  // nothing left: no division by zero, back to normal
    game->step(1);
    EXPECT_FLOAT_EQ(c->orthographicSize, cam->cameraSize);
}

// The zoom lasts the Zoom skill's seconds of run time (6 at level 0, 9 once bought up), and its end is
// heard. God mode keeps the square alive while it stands still that long.
TEST_F(GameSceneTest, TheZoomLastsTheZoomSkillsSecondsAndItsEndIsHeard) {
    SkillsModel* skills = gc->parts.skillsModel.get();
    ASSERT_NE(skills, nullptr);
    DevSwitches::god = true;
    startRun();
    climb(1);  // the run starts with the first move
    ASSERT_TRUE(gc->isGameStarted());
    AudioSource* zoomOut = findService<AudioManager>()->getAudioSource("zoom_out");
    ASSERT_NE(zoomOut, nullptr);
    for (float seconds : {6.0f, 9.0f}) {
        SCOPED_TRACE(seconds);
        if (seconds > 6.0f) skills->upgradeSkill(SkillsModel::Skills::Zoom);
        ASSERT_FLOAT_EQ(cam->zoomDuration(), seconds) << "the skill's value, not the camera's own";
        zoomOut->stop();
        cam->zoomEnabled = true;
        gc->pickups().cameraFollowTimer = 0;
        game->step(static_cast<int>(seconds * 60.0f) - 6);
        ASSERT_TRUE(gc->pickups().isZoomEnabled()) << "still on a moment before its time";
        EXPECT_FALSE(zoomOut->isPlaying());
        game->step(12);
        EXPECT_FALSE(gc->pickups().isZoomEnabled());
        EXPECT_TRUE(zoomOut->isPlaying());
    }
}

// A run started from the title and one started by a reload in the same mode look the same from their
// first frame: Hard (whose run is all in the last level) and Time Attack.
TEST_F(GameSceneTest, ARunFromTheTitleStartsOnTheSamePaletteAsOneFromAReload) {
    auto same = [](const ColorPalette& a, const ColorPalette& b) {
        return a.background == b.background && a.foreground == b.foreground && a.foregroundAccent == b.foregroundAccent &&
               a.foregroundShadow == b.foregroundShadow && a.foregroundDetails == b.foregroundDetails &&
               a.backgroundObjects == b.backgroundObjects;
    };
    for (GameModel::GameMode mode : {GameModel::GameMode::Hard, GameModel::GameMode::TimeAttack}) {
        SCOPED_TRACE(static_cast<int>(mode));
        ASSERT_TRUE(GameModel::isUndefinedGame()) << "each case starts on the title";
        gc->startGame(mode);
        game->step(1);
        const ColorPalette fromTitle = gc->getCurrentPalette();
        gc->restartGame(mode);  // the next run of the mode comes through a reload
        const int loads = game->scene().loadCount();
        while (game->scene().loadCount() == loads) game->step(1);
        gc = findService<GameController>();
        ASSERT_NE(gc, nullptr);
        game->step(1);
        EXPECT_TRUE(same(gc->getCurrentPalette(), fromTitle));
        gc->restartGame(GameModel::GameMode::Undefined);  // back to the title for the next case
        const int back = game->scene().loadCount();
        while (game->scene().loadCount() == back) game->step(1);
        gc = findService<GameController>();
        ASSERT_NE(gc, nullptr);
        game->step(1);
    }
}

TEST_F(GameSceneTest, PaletteChangesEveryFewLinesAndBlendsInASecondAndAHalf) {
    GameModel::gameMode = GameModel::GameMode::Normal;
    gc->startLevel(0);
    gc->palette().currentColorLine = 0;
    int freq = gc->state().currentLevel.colorChangeFrequency;
    ColorPalette start = gc->palette().targetColorPalette;
    for (int k = 1; k < freq; k++) gc->palette().nextLineColors(false);
    EXPECT_GE(gc->palette().colorTimer, 1.0f) << "no blend before the frequency is reached";
    gc->palette().nextLineColors(false);
    EXPECT_EQ(gc->palette().colorTimer, 0.0f);
    EXPECT_EQ(gc->palette().currentPaletteIndex, 1);
    EXPECT_EQ(gc->palette().lastColorPalette.foreground, start.foreground);
    // A new level starts its first palette whatever the count.
    gc->palette().nextLineColors(true);
    EXPECT_EQ(gc->palette().currentPaletteIndex, 0);
    EXPECT_EQ(gc->palette().currentColorLine, 0);
    gc->palette().colorTimer = 0;
    gc->palette().lastColorPalette = start;
    gc->palette().targetColorPalette = gc->track().table.colorSets[1].colors[0];
    gc->state().gameOverState = false;
    for (int k = 0; k < 95; k++) {
        Time::beginFrame(1.0f / 60.0f);
        gc->palette().updateCurrentPalette();
    }
    EXPECT_NEAR(gc->palette().palette.foreground.r, gc->palette().targetColorPalette.foreground.r, 2.0f / 255.0f);
}

TEST_F(GameSceneTest, LavaCatchesASquareThatStandsStill) {
    gc->startGame(GameModel::GameMode::Normal);
    game->step(40);
    Lava* lava = findService<Lava>();
    ASSERT_NE(lava, nullptr);
    float before = lava->transform().position().y;
    game->step(60);
    EXPECT_FLOAT_EQ(lava->transform().position().y, before) << "no lava before the first move";
    gc->moveLeft();
    while (!gc->parts.square->canMove()) game->step(1);
    // From the full distance below the landed square.
    Vec3 sq = gc->parts.square->sprite()->transform().position();
    Vec3 lp = lava->transform().position();
    lava->transform().setPosition(Vec3{lp.x, sq.y - lava->maxLavaDistance, lp.z});
    double t0 = Time::time();
    int frames = 0;
    float shook = 0;
    while (!gc->isGameOver() && frames < 60 * 20) {
        game->step(1);
        shook = std::max(shook, cam->shakeTimer);
        frames++;
    }
    ASSERT_TRUE(gc->isGameOver());
    EXPECT_EQ(findService<GameStats>()->runDeathCause, "lava");
    EXPECT_GT(shook, 0.0f) << "a lava death shakes the view";
    double expected = (lava->maxLavaDistance - 0.2) / gc->getCurrentLevel().lavaSpeed;
    EXPECT_NEAR(Time::time() - t0, expected, 0.15);
    float atDeath = lava->transform().position().y;
    game->step(60);
    EXPECT_FLOAT_EQ(lava->transform().position().y, atDeath) << "still after death";
}

TEST_F(GameSceneTest, LongRunKeepsTheSceneBounded) {
    DevSwitches::god = true;  // hazards may not end this climb
    gc->startGame(GameModel::GameMode::Normal);
    game->step(40);
    // The run's own objects are counted: those standing at its start (the screens and pop-ups, the
    // first lines) grow with every screen the game gains, not with the climb.
    const size_t standing = game->scene().objectCount();
    size_t peak = 0;
    for (int k = 0; k < 400 && !gc->isGameOver(); k++) {
        climb(1);
        peak = std::max(peak, game->scene().objectCount());
    }
    EXPECT_GT(gc->state().currentLine, 300);
    EXPECT_LT(peak - standing, 370u);
    EXPECT_EQ(gc->track().lines.size(), static_cast<size_t>(gc->state().currentLine + 7)) << "the line records stay";
}

}  // namespace
}  // namespace zv
