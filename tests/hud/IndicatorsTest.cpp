// The HUD during a run: the marks of the timed effects (shown while an effect runs, blinking in its last
// three seconds, gone at its end; a restart shows the mark steadily again) and the helmet's hits.

#include "support/GameSceneFixture.h"

#include "camera/CameraController.h"
#include "hud/HelmetsCounter.h"
#include "hud/IndicatorsController.h"
#include "pickups/DiamondRushModel.h"
#include "pickups/MagnetModel.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiImage.h"
#include "progress/Prefs.h"
#include "run/DevSwitches.h"
#include "skills/SkillsModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace zv {
namespace {

using Type = IndicatorsController::IndicatorType;
using Status = IndicatorsController::Status;

class IndicatorsTest : public test::GameSceneFixture {
public:
    void TearDown() override {
        GameSceneFixture::TearDown();
        SkillsModel::shieldDurability = 0;
    }
    // Bought levels, as the skills screen stores them, read before the run starts.
    void buyLevels(std::initializer_list<std::pair<const char*, int>> levels) {
        for (const auto& [name, level] : levels) Prefs::saveSkillLevel(name, level);
        findService<SkillsModel>()->loadSkills();
    }
    static int frames(float seconds) { return static_cast<int>(std::ceil(seconds * 60.0f)); }
};

TEST_F(IndicatorsTest, AnEffectsMarkShowsThenBlinksInItsLastThreeSecondsAndHidesAtItsEnd) {
    struct Case {
        const char* what;
        Type type;
        std::function<void(GameController&)> start;
    };
    const Case cases[] = {
        {"zoom", Type::Zoom,
         [](GameController& gc) {
             gc.pickups().setZoom(true);
             gc.pickups().cameraFollowTimer = 0;
         }},
        {"magnet", Type::Magnet, [](GameController&) { findService<MagnetModel>()->startMagnet(); }},
        {"diamond rush", Type::GoldRush, [](GameController&) { findService<DiamondRushModel>()->startEffect(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        DevSwitches::god = true;  // the square stands still while the effect runs out
        buyLevels({{"magnet", 1}, {"diamond_rush", 1}});
        startRun();
        climb(1);  // the run's clock (and the zoom's) starts with the first move
        auto* indicators = findService<IndicatorsController>();
        ASSERT_NE(indicators, nullptr);
        GameObject* mark = indicators->findCurrentIndicator(c.type);
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(indicators->status(c.type), Status::Hide);
        EXPECT_FALSE(mark->activeSelf());

        c.start(*gc);
        game->step(1);
        EXPECT_EQ(indicators->status(c.type), Status::Show);
        EXPECT_TRUE(mark->activeSelf());
        const float duration = c.type == Type::Zoom     ? gc->cameraController->zoomDuration()
                               : c.type == Type::Magnet ? findService<SkillsModel>()->getMagnetDuration()
                                                        : findService<SkillsModel>()->getDiamondRushDuration();
        ASSERT_GT(duration, IndicatorsController::START_BLINK_ANIMATION_TIME);
        const int blinkFrom = frames(duration - IndicatorsController::START_BLINK_ANIMATION_TIME);
        game->step(blinkFrom - 3);
        EXPECT_EQ(indicators->status(c.type), Status::Show) << "just before the last three seconds";
        game->step(4);
        EXPECT_EQ(indicators->status(c.type), Status::Blink);
        EXPECT_TRUE(mark->activeSelf());

        c.start(*gc);  // taken again: the mark is steady again
        game->step(1);
        EXPECT_EQ(indicators->status(c.type), Status::Show);

        game->step(frames(duration) + 2);
        EXPECT_EQ(indicators->status(c.type), Status::Hide);
        EXPECT_FALSE(mark->activeSelf());
    }
}

// What each hat shows: lit for the hits left, dim up to the shield skill's value, not drawn beyond.
enum class Hat { Active, Inactive, None };

std::vector<Hat> hatsShown(const HelmetsCounter& counter) {
    std::vector<Hat> out;
    for (const GameObject* hat : counter.gameObject().children()) {
        const auto* image = hat->getComponentInChildren<UiImage>(true);
        if (!image) continue;
        out.push_back(image->color == counter.activeColor     ? Hat::Active
                      : image->color == counter.inactiveColor ? Hat::Inactive
                                                              : Hat::None);
        EXPECT_TRUE(out.back() != Hat::None || image->color.a == 0);
    }
    return out;
}

TEST_F(IndicatorsTest, TheHelmetCounterLightsTheHitsLeftOutOfTheMostTheShieldSkillAllows) {
    struct Case {
        const char* what;
        int shieldLevel;
        int hitsLeft;  // after the run's start
        std::vector<Hat> hats;
    };
    using enum Hat;
    const Case cases[] = {
        {"no shield skill", 0, 0, {None, None, None, None}},
        {"one hit left of three", 3, 1, {Active, Inactive, Inactive, None}},
        {"all three left", 3, 3, {Active, Active, Active, None}},
        {"one of one", 1, 1, {Active, None, None, None}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        auto* counter = findService<HelmetsCounter>();
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(hatsShown(*counter), (std::vector<Hat>{None, None, None, None})) << "on the title";
        buyLevels({{"shield", c.shieldLevel}});
        startRun();
        SkillsModel::shieldDurability = c.hitsLeft;
        game->step(1);
        EXPECT_EQ(hatsShown(*counter), c.hats);
    }
}

}  // namespace
}  // namespace zv
