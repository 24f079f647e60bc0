// The results of a time-attack run in the real game scene, headless: a god-mode climb past line 50, a
// fall with god mode off, the continue offer withdrawn, then the results shown as the game-over
// sequence shows them; what they say against the run's TimeModel, and where their buttons lead.

#include "support/GameSceneFixture.h"

#include "game/ContinueGameController.h"
#include "input/InputController.h"
#include "platform/core/Localisation.h"
#include "platform/core/ScreenJournal.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "run/DevSwitches.h"
#include "scoring/TimeCheckpoint.h"
#include "scoring/TimeModel.h"
#include "screens/TimeStatsCheckpoint.h"
#include "screens/TimeStatsController.h"
#include "menu/MainMenuController.h"

#include <gtest/gtest.h>

#include <map>

namespace zv {
namespace {

// The script's frame by which every run here has been climbed, ended and its results shown.
constexpr int RESULTS_BY = 1200;

class TimeStatsTest : public test::GameSceneFixture {
protected:
    void SetUp() override {}  // each test starts its game with the script it needs
    void begin(const std::string& script = "") {
        inputScript = script;
        GameSceneFixture::SetUp();
        GameObject* o = game->scene().findRoot("TimeStatsPopup");
        ASSERT_NE(o, nullptr);
        popup = o->getComponent<TimeStatsController>();
        ASSERT_NE(popup, nullptr);
    }
    void end() {
        TearDown();
        popup = nullptr;
    }
    void step(int frames) { game->step(frames); }
    // Frames played so far (the input script's frame numbers count them).
    int played() const { return static_cast<int>(game->engine().frame()); }
    // A time-attack run climbed to `lines`, ended by a fall, the continue offer declined, the results shown.
    void playAndShowResults(int lines) {
        DevSwitches::god = true;
        startRun(GameModel::GameMode::TimeAttack);
        climb(lines);
        ASSERT_EQ(gc->state().currentLine, lines);
        DevSwitches::god = false;
        gc->fall();
        ContinueGameController* offer = gc->parts.continueGameController.get();
        ASSERT_NE(offer, nullptr);
        for (int k = 0; k < 120 && !offer->isShown(); k++) step(1);
        ASSERT_TRUE(offer->isShown()) << "past line 10 the continue is offered first";
        offer->onBackButtonHandler();
        popup->show();
        step(15);  // the fade in
        ASSERT_TRUE(popup->isShown());
    }
    // The named elements as the last frame drew them, by name, with their texts.
    static std::map<std::string, std::string> shownTexts() {
        std::map<std::string, std::string> out;
        for (const UiElement& e : UiSystem::drawnElements())
            if (e.screen == "time_stats") out[e.name] = e.text;
        return out;
    }
    TimeStatsCheckpoint* row(int32_t line) {
        for (const auto& r : popup->checkpoints())
            if (r.get() && r->line() == line) return r.get();
        return nullptr;
    }

    TimeStatsController* popup = nullptr;
};

TEST_F(TimeStatsTest, TheResultsShowTheDistanceTheTimeAndEachSplitBesideTheBest) {
    // Bests at lines 50 and 100 before the run (as a stored record loads); 0: none. "T50" stands for the
    // time the first case's run reached line 50 in: the same seed climbs the same way each time.
    constexpr float T50 = -1;
    struct Case {
        const char* what;
        float best50, best100;
        bool highlighted50;
    };
    const Case cases[] = {
        {"a first run sets the best", 0, 0, true},
        {"a best it does not reach", 1.0f, 30.0f, false},
        {"a best it beats", 900.0f, 0, true},
        {"a best it ties", T50, 0, true},
    };
    float reached50 = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(begin());
        TimeModel* times = gc->parts.timeModel.get();
        ASSERT_NE(times, nullptr);
        times->clearTimeRecords();
        if (c.best50 != 0) times->setTimeRecord(50, c.best50 == T50 ? reached50 : c.best50);
        if (c.best100 != 0) times->setTimeRecord(100, c.best100);
        ASSERT_NO_FATAL_FAILURE(playAndShowResults(60));
        const float split = times->getMainCheckpointTime(50);
        ASSERT_GT(split, 0.0f);
        if (reached50 == 0) reached50 = split;
        EXPECT_EQ(split, reached50) << "the same climb, the same time";

        EXPECT_TRUE(ScreenJournal::isShown("time_stats")) << "the report's screens name it";
        auto shown = shownTexts();
        EXPECT_EQ(shown["distance"], "DISTANCE 60");
        EXPECT_EQ(shown["total_time"], GameModel::formatTimer(gc->getRunTimer()));
        EXPECT_EQ(shown["split_50"], GameModel::formatTimer(split));
        EXPECT_EQ(shown["best_50"], GameModel::formatTimer(times->getMainCheckpointBestTime(50)));
        EXPECT_EQ(shown["best_50"] == shown["split_50"], c.highlighted50);
        const Color expected = c.highlighted50 ? popup->colorPositive : popup->colorNormal;
        ASSERT_NE(row(50), nullptr);
        EXPECT_EQ(row(50)->timeText->color, expected);
        EXPECT_EQ(row(50)->flagText->color, expected);
        // Not reached: a dash in the row's own colours, beside the best when there is one.
        for (int32_t line : TimeCheckpoint::mainCheckpointLines) {
            if (line == 50) continue;
            SCOPED_TRACE(line);
            ASSERT_NE(row(line), nullptr);
            EXPECT_EQ(shown["split_" + std::to_string(line)], "-");
            EXPECT_NE(row(line)->timeText->color, popup->colorPositive);
            EXPECT_NE(row(line)->timeText->color, popup->colorNormal);
            const bool hasBest = line == 100 && c.best100 != 0;
            EXPECT_EQ(shown.count("best_" + std::to_string(line)), hasBest ? 1u : 0u);
        }
        if (c.best100 != 0) {
            EXPECT_EQ(shown["best_100"], "00:30.00");
        }
        end();
    }
}

TEST_F(TimeStatsTest, RetryPlaysTimeAttackAgainAndMenuOrBackGoesToTheTitle) {
    struct Case {
        const char* what;
        const char* press;
        bool retries;
    };
    const Case cases[] = {
        {"Enter on the focused retry", "key Return", true},
        {"Space", "key Space", true},
        {"the gamepad's A", "pad a", true},
        {"a tap on retry", "tap retry", true},
        {"a tap on menu", "tap menu", false},
        {"the back key", "key Escape", false},
        {"the gamepad's B", "pad b", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A key on the title (Down only moves its focus): a player on the keyboard, who sees the focus.
        ASSERT_NO_FATAL_FAILURE(begin("1 key Down\n" + std::to_string(RESULTS_BY) + " " + c.press + "\n"));
        const ObjectHandle ended = gc->handle();
        ASSERT_NO_FATAL_FAILURE(playAndShowResults(55));
        ASSERT_LT(played(), RESULTS_BY) << "the climb took longer than the script allows";
        step(RESULTS_BY - played());
        ASSERT_TRUE(popup->isShown());
        EXPECT_EQ(UiSystem::focused(), popup->defaultButton->getComponent<UiButton>()) << "retry has the focus";
        step(120);
        EXPECT_FALSE(ended.isValid()) << "the scene was reloaded";
        GameController* next = findService<GameController>();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(GameModel::gameMode, c.retries ? GameModel::GameMode::TimeAttack : GameModel::GameMode::Undefined);
        ASSERT_NE(next->parts.menuController.get(), nullptr);
        EXPECT_EQ(next->parts.menuController->isShown(), !c.retries);
        auto* input = findService<InputController>();
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->isInputReceiver(), c.retries) << "a new run, the player in control";
        end();
    }
}

// At full size, on a small phone, a large one and a landscape window (whose playfield is the 9:16
// column in its middle, 1080 pixels high), with the longest figures a run can have.
TEST_F(TimeStatsTest, EveryTextFitsItsBoxAtEverySize) {
    ASSERT_NO_FATAL_FAILURE(begin());
    popup->show();
    const float longest = 99 * 60 + 59.99f;
    const TimeStatsCheckpoint::Look look{popup->bestKey, popup->colorPositive, popup->colorNormal};
    for (const auto& r : popup->checkpoints()) r->setStats(longest, longest, look);
    popup->distanceText->setText(Localisation::get(popup->distanceKey, {"#FFFFFF", "99999"}));
    popup->timeText->setText(GameModel::formatTimer(longest));
    std::vector<UiText*> texts;
    popup->gameObject().getComponentsInChildren(texts);
    ASSERT_GE(texts.size(), 25u);
    const int shownWidth = Screen::width(), shownHeight = Screen::height();
    for (int height : {640, 960, 1080, 1920}) {
        Screen::setSize(height * 9 / 16, height);
        for (UiText* text : texts) {
            const UiRect* rect = text->gameObject().getComponent<UiRect>();
            ASSERT_NE(rect, nullptr);
            const Gui::Rect box = rect->rect();  // canvas units, the button labels' stretched boxes too
            SCOPED_TRACE(text->gameObject().name() + " at " + std::to_string(height) + ": " + text->text());
            const auto& lines = text->lines(text->wrap ? box.w : 0);
            EXPECT_LE(lines.size() * text->size * text->lineSpacing, box.h);
            for (const auto& line : lines) EXPECT_LE(line.width, box.w);
        }
    }
    Screen::setSize(shownWidth, shownHeight);
    end();
}

}  // namespace
}  // namespace zv
