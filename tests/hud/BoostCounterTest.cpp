// The boost counter, a development aid: in a development build the HUD shows the free boosts owned and
// a click adds one, kept in the store; a player's build never shows it.

#include "support/GameSceneFixture.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSystem.h"
#include "progress/Prefs.h"
#include "run/DevSwitches.h"
#include "skills/BoostModel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zv {
namespace {

class BoostCounterTest : public test::GameSceneFixture {
public:
    void TearDown() override {
        GameSceneFixture::TearDown();
        DevSwitches::devBuild = false;
    }
    // What the HUD's counter shows, when it is drawn.
    std::optional<std::string> shownCount() const {
        for (const UiElement& e : UiSystem::drawnElements())
            if (e.name == "boost_counter" && e.screen == "hud") return e.text;
        return std::nullopt;
    }
};

TEST_F(BoostCounterTest, ADevelopmentBuildShowsTheFreeBoostsAndAClickAddsOne) {
    for (bool devBuild : {false, true}) {
        SCOPED_TRACE(devBuild ? "development build" : "player's build");
        TearDown();
        DevSwitches::devBuild = devBuild;
        SetUp();
        startRun();
        auto* boosts = findService<BoostModel>();
        ASSERT_NE(boosts, nullptr);
        if (!devBuild) {
            EXPECT_FALSE(shownCount().has_value());
            continue;
        }
        const int32_t owned = boosts->getBoostCount();
        EXPECT_EQ(shownCount(), std::to_string(owned));
        GameObject* counter = game->scene().findPath("Hud/BoostCounter");
        ASSERT_TRUE(counter && counter->getComponent<UiButton>());
        counter->getComponent<UiButton>()->click();
        game->step(1);
        EXPECT_EQ(shownCount(), std::to_string(owned + 1));
        EXPECT_EQ(Prefs::loadBoostCount(-1), owned + 1) << "stored as any free boost";
    }
}

}  // namespace
}  // namespace zv
