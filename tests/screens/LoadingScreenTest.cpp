// The loading screen in the real engine, headless: the intro, the tip, the background load of the game
// scene with its bar, and the switch to the game's title. Headless runs take the load's results at a
// fixed pace, so frame counts here are the same on every machine.

#include "support/HeadlessGame.h"

#include "platform/animation/Animation.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/core/Assets.h"
#include "platform/core/Localisation.h"
#include "platform/core/Random.h"
#include "platform/core/ScreenJournal.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/services/SceneLoad.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "run/GameModel.h"
#include "screens/LoadingLevel.h"
#include "screens/LoadingTips.h"
#include "menu/MainMenuController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace zv {
namespace {

// The intro is 1.7 s long and the load of the game scene takes a few dozen frames after it.
constexpr int FRAME_BOUND = 240;

// What a run of the loading screen showed, frame by frame, until the game scene was built.
struct Watched {
    int loadStartedAt = -1;  // the first frame that had a load
    int switchedAt = -1;     // the frame after which the game scene stood
    float hurriedSpeed = 0;  // the intro's speed at the end
    std::vector<float> progress;  // frame by frame while the loading screen stood
    bool barFollowed = true;
    std::shared_ptr<const SceneLoad> load;
};

Watched watch(test::HeadlessGame& game) {
    Watched w;
    GameObject* root = game.scene().findRoot("Loading");
    Ref<LoadingLevel> level = root ? root->getComponent<LoadingLevel>() : nullptr;
    for (int frame = 0; frame < FRAME_BOUND && game.scene().currentSceneName() == "loading"; frame++) {
        game.step();
        if (game.scene().currentSceneName() != "loading") {
            w.switchedAt = frame;
            break;
        }
        LoadingLevel* l = level.get();
        Animation* intro = l ? l->animator.get() : nullptr;
        UiImage* bar = l ? l->progressBar.get() : nullptr;
        if (!intro || !bar) break;
        w.hurriedSpeed = intro->speed;
        if (const SceneLoad* load = l->sceneLoad().get()) {
            if (w.loadStartedAt < 0) w.loadStartedAt = frame;
            w.load = l->sceneLoad();
            w.progress.push_back(load->progress());
            w.barFollowed = w.barFollowed && bar->fillAmount == load->progress();
        }
    }
    return w;
}

class LoadingScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameModel::gameMode = GameModel::GameMode::Undefined;
        AudioClipLibrary::clear();  // so that what the load brings can be counted
    }
    void TearDown() override {
        GameModel::gameMode = GameModel::GameMode::Undefined;
        AudioClipLibrary::clear();
        Screen::setSize(540, 960);
    }
    // The loading screen with this input script.
    std::unique_ptr<test::HeadlessGame> start(const std::string& script = "") {
        std::ofstream(dir.file("in.txt")) << script;
        return std::make_unique<test::HeadlessGame>("loading", 1, [&](EngineConfig& c) {
            if (!script.empty()) c.inputFile = dir.file("in.txt");
        });
    }
    test::TempDir dir;
};

TEST_F(LoadingScreenTest, ShowsTheLoadAndGoesOnToTheGameTitle) {
    auto game = start();
    ASSERT_TRUE(game->ok());
    Watched w = watch(*game);
    ASSERT_GE(w.switchedAt, 0) << "the game scene within " << FRAME_BOUND << " frames";
    EXPECT_EQ(game->scene().currentSceneName(), "game");

    ASSERT_FALSE(w.progress.empty());
    EXPECT_TRUE(w.barFollowed) << "the bar shows the load's progress";
    EXPECT_TRUE(std::is_sorted(w.progress.begin(), w.progress.end())) << "progress only grows";
    ASSERT_NE(w.load, nullptr);
    EXPECT_TRUE(w.load->isDone());
    EXPECT_EQ(w.load->progress(), 1.0f);
    EXPECT_GT(std::count_if(w.progress.begin(), w.progress.end(), [](float p) { return p > 0 && p < 1; }), 3)
        << "the bar moves over several frames";

    // The report's screens: the loading screen shown at the start and hidden at the switch.
    Json screens = game->engine().buildReport()["screens"];
    ASSERT_EQ(screens.size(), 2u) << screens.dump();
    EXPECT_EQ(screens[0]["name"], "loading");
    EXPECT_EQ(screens[0]["shown"], true);
    EXPECT_EQ(screens[1]["name"], "loading");
    EXPECT_EQ(screens[1]["shown"], false);
    EXPECT_FALSE(ScreenJournal::isShown("loading"));

    // The game opens on its title, with what it needs already in place: building it and its first
    // frames load nothing more. Every sound was loaded once, by the name the game plays it by.
    game->step(60);
    GameObject* title = game->scene().findRoot("MainMenu");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->getComponent<MainMenuController>(), nullptr);
    EXPECT_TRUE(title->getComponent<MainMenuController>()->isShown());
    size_t wavs = 0;
    for (auto& f : std::filesystem::directory_iterator(Assets::path("sounds")))
        wavs += f.path().extension() == ".wav";
    EXPECT_EQ(AudioClipLibrary::size(), wavs);
    EXPECT_NE(Templates::find("Brick"), nullptr);
    EXPECT_EQ(game->scene().currentSceneName(), "game");
    EXPECT_EQ(game->scene().loadCount(), 2) << "the loading screen, then the game once";
}

TEST_F(LoadingScreenTest, AKeyOrATouchHurriesTheIntroButTheLoadStillRunsWhole) {
    auto plain = start();
    ASSERT_TRUE(plain->ok());
    Watched calm = watch(*plain);
    plain.reset();
    ASSERT_GE(calm.switchedAt, 0);
    EXPECT_EQ(calm.hurriedSpeed, 1.0f);

    for (const char* script : {"20 left\n", "20 down 200 300\n21 up 200 300\n"}) {
        SCOPED_TRACE(script);
        auto game = start(script);
        ASSERT_TRUE(game->ok());
        Watched w = watch(*game);
        ASSERT_GE(w.switchedAt, 0) << "the load completes";
        EXPECT_EQ(w.hurriedSpeed, 3.0f);
        // From frame 20 on the intro plays three times as fast, so it asks for the load that much sooner.
        EXPECT_NEAR(w.loadStartedAt, 20 + (calm.loadStartedAt - 20) / 3.0, 2);
        EXPECT_EQ(w.switchedAt - w.loadStartedAt, calm.switchedAt - calm.loadStartedAt) << "the same load";
        ASSERT_NE(w.load, nullptr);
        EXPECT_TRUE(w.load->isDone());
        EXPECT_EQ(game->scene().currentSceneName(), "game");
    }
}

TEST_F(LoadingScreenTest, TheTipIsOneOfTheListInTheSeededDraw) {
    auto game = start();
    ASSERT_TRUE(game->ok());
    LoadingTips* tips = game->scene().findPath("Loading/Tip/Text")->getComponent<LoadingTips>();
    ASSERT_NE(tips, nullptr);
    ASSERT_GE(tips->tips.size(), 10u);
    for (const std::string& key : tips->tips) EXPECT_TRUE(Localisation::has(key)) << key << " has an English text";
    const std::vector<std::string> all = tips->tips;

    // The same draw as the scene's, seed by seed, on a bare scene: always a key of the list, shown as
    // its text, and over many seeds many different ones.
    std::set<std::string> seen;
    for (uint64_t seed = 1; seed <= 40; seed++) {
        Scene scene;
        GameObject* o = scene.createObject("Tip");
        auto* text = o->addComponent<UiText>();
        auto* t = o->addComponent<LoadingTips>();
        t->tips = all;
        Random::seed(seed);
        scene.frame();
        ASSERT_NE(std::find(all.begin(), all.end(), t->shownKey()), all.end()) << t->shownKey();
        EXPECT_EQ(text->text(), Localisation::get(t->shownKey()));
        seen.insert(t->shownKey());
    }
    EXPECT_GE(seen.size(), all.size() / 2);
}

// Every text of the loading screen fits its box, every tip included, on a small phone, a large one and
// a landscape window (whose playfield is the 9:16 column in its middle, 1080 pixels high).
TEST_F(LoadingScreenTest, EveryTextFitsItsBoxAtEverySize) {
    auto game = start();
    ASSERT_TRUE(game->ok());
    game->step();
    std::vector<UiText*> texts;
    game->scene().findRoot("Loading")->getComponentsInChildren(texts, true);
    ASSERT_GE(texts.size(), 4u);
    std::vector<std::string> tips = game->scene().findPath("Loading/Tip/Text")->getComponent<LoadingTips>()->tips;
    for (int height : {640, 960, 1080, 1920}) {
        Screen::setSize(height * 9 / 16, height);
        for (UiText* text : texts) {
            const UiRect* rect = text->gameObject().getComponent<UiRect>();
            ASSERT_NE(rect, nullptr);
            Vec2 box = rect->sizeDelta;
            std::vector<std::string> shown = {text->text()};
            if (text->gameObject().getComponent<LoadingTips>()) shown = tips;
            for (const std::string& key : shown) {
                if (text->gameObject().getComponent<LoadingTips>()) text->setKey(key);
                SCOPED_TRACE(text->gameObject().name() + " at " + std::to_string(height) + ": " + text->text());
                const auto& lines = text->lines(text->wrap ? box.x : 0);
                EXPECT_LE(lines.size() * text->size * text->lineSpacing, box.y);
                for (const auto& line : lines) EXPECT_LE(line.width, box.x);
            }
        }
    }
}

}  // namespace
}  // namespace zv
