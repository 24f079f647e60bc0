// What follows a death in the real game scene, headless: the continue offer from line 10 once, the
// results of the mode, the way on from them, and a new player's first runs that restart at once.

#include "support/GameSceneFixture.h"

#include "game/ContinueGameController.h"
#include "game/GameController.h"
#include "platform/core/ScreenJournal.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/RewardedVideo.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "progress/DiamondsModel.h"
#include "scoring/GameStats.h"
#include "scoring/ScoreModel.h"
#include "progress/Prefs.h"
#include "platform/render/ShownPictures.h"
#include "screens/NormalStatsController.h"
#include "screens/SharePicturePopup.h"
#include "screens/TimeStatsController.h"
#include "menu/MainMenuController.h"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>

#include <string>
#include <vector>

namespace zv {
namespace {

// The screens shown since the journal was last cleared, in order.
std::vector<std::string> shown() {
    std::vector<std::string> out;
    // The journal also records screens being hidden, which are skipped, and the main menu is left
    // out so that the lists hold only what follows the death.
    for (const auto& e : ScreenJournal::entries())
        if (e.shown && e.name != "main_menu") out.push_back(e.name);
    return out;
}

class GameOverTest : public test::GameSceneFixture {
protected:
    // Climbs `lines` lines in mode, falls, and plays the game-over sequence out (the offer's countdown
    // included) until the results show.
    void dieAfter(GameModel::GameMode mode, int lines) {
        RewardedVideo::setEnabled(false);
        startRun(mode);
        climb(lines);
        // Cleared after the climb, so that shown() lists only what the death brings up.
        ScreenJournal::reset();
        fallIntoAGap();
        game->step(10 * 60);
    }
    // Looks the popup up on each call, since a reload of the scene replaces it. There is no null
    // check: the root ResultsPopup has to exist.
    NormalStatsController* results() {
        return game->scene().findRoot("ResultsPopup")->getComponent<NormalStatsController>();
    }
    // Presses the button directly, not through a pointer event. The ASSERT leaves only this
    // helper, so a caller goes on after a wrong path.
    void click(const char* path) {
        GameObject* o = game->scene().findPath(path);
        ASSERT_NE(o, nullptr) << path;
        o->getComponent<UiButton>()->click();
    }
};

TEST_F(GameOverTest, TheOfferComesFromLineTenOnceAndThenTheResultsOfTheMode) {
    struct Case {
        GameModel::GameMode mode;
        int lines;
        std::vector<std::string> screens;
    };
    const Case cases[] = {
        {GameModel::GameMode::Normal, 5, {"results"}},
        {GameModel::GameMode::Normal, 14, {"continue", "results"}},
        {GameModel::GameMode::Hard, 14, {"continue", "results"}},
        {GameModel::GameMode::TimeAttack, 5, {"time_stats"}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh game: the first TearDown ends the one gtest has set up, and gtest
        // tears down the last.
        TearDown();
        SetUp();
        dieAfter(c.mode, c.lines);
        EXPECT_EQ(shown(), c.screens) << GameModel::getGameModeName(c.mode) << " from line " << c.lines;
    }
}

TEST_F(GameOverTest, AContinuedRunThatDiesAgainGoesStraightToTheResults) {
    RewardedVideo::setEnabled(false);
    startRun(GameModel::GameMode::Normal);
    climb(14);
    // Fills the wallet so that it can pay for the continue below.
    findService<DiamondsModel>()->setDiamonds(1000);
    fallIntoAGap();
    game->step(90);
    auto* offer = findService<ContinueGameController>();
    ASSERT_TRUE(offer && offer->isShown());
    offer->continueGameForDiamonds();
    game->step(90);
    ASSERT_FALSE(gc->isGameOver());
    // Drops the first death's continue screen from the journal; otherwise the list below would
    // start with it.
    ScreenJournal::reset();
    fallIntoAGap();
    // One second is enough here, as no countdown has to run out first.
    game->step(60);
    EXPECT_EQ(shown(), std::vector<std::string>{"results"});
}

TEST_F(GameOverTest, TheResultsShowTheRunAndLeadToAnotherRunOrTheMenu) {
    for (const char* way : {"retry", "back", "menu"}) {
        TearDown();
        SetUp();
        dieAfter(GameModel::GameMode::Normal, 6);
        NormalStatsController* r = results();
        ASSERT_TRUE(r->isShown()) << way;
        EXPECT_EQ(r->scoreText->text(), std::to_string(gc->parts.scoreModel->getScore())) << way;
        EXPECT_EQ(r->collectedText->text(), std::to_string(findService<GameStats>()->runPickupDiamond)) << way;
        EXPECT_EQ(r->diamondsText->text(), std::to_string(findService<DiamondsModel>()->diamonds()))
            << way << ": the wallet has counted up";
        EXPECT_EQ(gc->popups().currentPopup(), r) << "the results answer the back key";
        // A std::string makes == compare the text; on the plain char pointer it would compare
        // addresses.
        const std::string w = way;
        if (w == "retry") click("ResultsPopup/Panel/Retry");
        else if (w == "menu") click("ResultsPopup/Panel/Menu");
        else r->onBackButtonHandler();
        game->step(90);
        GameController* next = findService<GameController>();
        ASSERT_NE(next, nullptr);
        // gc still points to the controller of the scene that was left, so only its address is
        // used here and the checks below go through next.
        ASSERT_NE(next, gc) << way << ": the scene reloaded";
        EXPECT_EQ(next->parts.menuController->isShown(), w != "retry") << way;
        // The retry keeps the mode, while the menu button and the back key both reach the title
        // with no mode chosen.
        EXPECT_EQ(GameModel::gameMode, w == "retry" ? GameModel::GameMode::Normal : GameModel::GameMode::Undefined)
            << way;
    }
}

TEST_F(GameOverTest, TheResultsShareThePictureOfTheMomentOfDeath) {
    // The game that gtest's SetUp started was built without these settings, so it is ended first
    // and configure is set before the next SetUp.
    TearDown();
    configure = [](EngineConfig& c) {
        c.width = 1080;
        c.height = 1920;
        c.render = true;  // the picture is drawn on the share panel too
    };
    SetUp();
    dieAfter(GameModel::GameMode::Normal, 6);
    ASSERT_TRUE(results()->isShown());
    GameObject* share = game->scene().findPath("ResultsPopup/Panel/Share");
    ASSERT_TRUE(share && share->activeInHierarchy()) << "a capture was taken at the death";
    click("ResultsPopup/Panel/Share");
    game->step(5);
    EXPECT_TRUE(ScreenJournal::isShown("share")) << "the picture opens over the results";
    uint64_t version = 0;
    const Picture* shown = ShownPictures::find(SharePicturePopup::PICTURE_NAME, version);
    ASSERT_NE(shown, nullptr) << "the moment of death is on show";
    EXPECT_EQ(shown->width(), 1080);
    // The picture spans the window's width of 1080 at 4:3, 1080 * 3 / 4 = 810, and not its full
    // height of 1920.
    EXPECT_EQ(shown->height(), 810);
    click("SharePopup/Panel/Share");
    game->step(10);
    const std::string data = game->dataDir().path();
    SDL_Surface* img = IMG_Load((data + "/zv_highscore.png").c_str());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, 1080);
    EXPECT_EQ(img->h, 810);
    SDL_FreeSurface(img);
    size_t copies = 0;
    // Counts only below pictures, so zv_highscore.png in the directory above is not among them.
    for (const auto& f : std::filesystem::recursive_directory_iterator(data + "/pictures"))
        copies += f.path().extension() == ".png";
    EXPECT_EQ(copies, 1u) << "the share lands in the pictures folder";
    EXPECT_TRUE(ScreenJournal::isShown("notice")) << "and the notice says so";
    // The notice does not take over as the current popup: the back key still belongs to the share
    // popup.
    EXPECT_EQ(gc->popups().currentPopup(), game->scene().findRoot("SharePopup")->getComponent<SharePicturePopup>());
    click("SharePopup/Panel/Back");
    game->step(2);
    EXPECT_EQ(gc->popups().currentPopup(), results()) << "back to the results";
}

// Every SetUp here starts as a new player, including those the test calls itself, because the flag
// is set before the base fixture builds the game.
class FirstRunsTest : public GameOverTest {
protected:
    void SetUp() override {
        newPlayer = true;
        GameOverTest::SetUp();
    }
};

TEST_F(FirstRunsTest, ANewPlayersFirstRunsRestartAtOnceAndTheFourthGoesBackToTheMenu) {
    struct Case {
        int32_t stored;   // runs already ended without the results
        bool visited;     // the menu was reached after them
        const char* then; // "again" (the mode restarts), "menu", "results"
    };
    // Stored 2 becomes 3 and restarts, stored 3 becomes 4 and goes to the menu. With 4 stored, or
    // once the menu was visited, the results are shown.
    const Case cases[] = {
        {0, false, "again"}, {2, false, "again"}, {3, false, "menu"}, {4, false, "results"}, {0, true, "results"},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        // Written after SetUp, so that the running game finds these values when the run ends.
        Prefs::saveGamesWithoutGameOverPopup(c.stored);
        Prefs::saveVisitedMainMenu(c.visited);
        dieAfter(GameModel::GameMode::Normal, 5);
        const std::string then = c.then;
        GameController* now = findService<GameController>();
        ASSERT_NE(now, nullptr);
        if (then == "results") {
            EXPECT_EQ(shown(), std::vector<std::string>{"results"}) << c.stored;
        } else {
            EXPECT_NE(now, gc) << c.stored << ": the scene reloaded without the results";
            EXPECT_EQ(GameModel::gameMode, then == "menu" ? GameModel::GameMode::Undefined : GameModel::GameMode::Normal);
            EXPECT_EQ(std::count(shown().begin(), shown().end(), "results"), 0) << c.stored;
            EXPECT_EQ(Prefs::loadGamesWithoutGameOverPopup(), c.stored + 1);
            EXPECT_EQ(Prefs::loadVisitedMainMenu(), then == "menu") << "the menu after the first runs counts as visited";
        }
    }
}

}  // namespace
}  // namespace zv
