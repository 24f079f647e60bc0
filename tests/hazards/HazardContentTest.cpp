// Every hazard template as shipped: it builds without content errors, carries its clean-up, animates with
// clips that exist, and answers explode() by switching every collider off at once.

#include "support/HazardFixture.h"

#include "hazards/Explodable.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "game/GameController.h"
#include "track/PlatformDestroyer.h"

#include <gtest/gtest.h>

#include <string>

namespace zv {
namespace {

const char* const HAZARDS[] = {"CrusherBlock", "Cannon", "CannonBall", "Volcano", "Bat", "Floater", "Dragon"};

// On the title, no run begun: the templates as they are, before any level's values.
class HazardContentTest : public test::HazardFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        seed = 2;
        GameSceneFixture::SetUp();
    }
};

TEST_P(HazardContentTest, BuildsCleanlyWithItsCleanUp) {
    int errors = Content::errorCount();
    GameObject* o = spawnHazard(GetParam(), {0, 40, 0});
    game->step(5);
    EXPECT_EQ(Content::errorCount(), errors);
    EXPECT_NE(o->getComponentInChildren<PlatformDestroyer>(true), nullptr) << "removed once it falls out of view";
}

TEST_P(HazardContentTest, ExplodeSwitchesEveryColliderOffAtOnce) {
    GameObject* o = spawnHazard(GetParam(), {0, 40, 0});
    Explodable* e = nullptr;
    for (auto& c : o->components())
        if ((e = dynamic_cast<Explodable*>(c.get()))) break;
    ASSERT_NE(e, nullptr) << "every hazard answers explode()";
    e->explode();
    expectCollidersOff(*o);
    ObjectHandle h = o->handle();
    game->step(100);
    EXPECT_FALSE(h.isValid()) << "the wreck is removed";
}

INSTANTIATE_TEST_SUITE_P(Templates, HazardContentTest, ::testing::ValuesIn(HAZARDS),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

TEST(HazardAnimations, ControllersAndClipsExist) {
    for (const char* name : {"cannon", "cannon_ball", "volcano"}) {
        auto c = AnimationLibrary::controller(name);
        ASSERT_FALSE(c->states().empty()) << name;
        for (const auto& s : c->states()) {
            if (!s.clip.empty()) {
                EXPECT_FALSE(AnimationLibrary::clip(s.clip)->empty()) << s.clip;
            }
        }
    }
    for (const char* clip : {"bat_flap", "dragon_flap"}) EXPECT_FALSE(AnimationLibrary::clip(clip)->empty()) << clip;
}

}  // namespace
}  // namespace zv
