// The two faders: FadeIn on a shared material's alpha, FadeOut on a floating text, on a bare scene at a
// fixed 1/60 s a frame.

#include "effects/FadeIn.h"
#include "effects/FadeOut.h"

#include "platform/graphics/TextRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Material.h"
#include "platform/scene/Scene.h"

#include "support/SceneStepper.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// Steps a bare scene frame by frame and reads the alpha that the two faders leave behind, just
// before and at the end of each fade. The FadeIn cases share a fixture whose fade lasts 0.5 s,
// which is 30 frames; the FadeOut case builds its own scene.
const Color TEAL{0.1f, 0.6f, 0.5f, 1.0f};

class FadeInTest : public ::testing::Test {
protected:
    void SetUp() override {
        material = Materials::get("fade_in_test");
        material->setColor(TEAL);
        fade = scene.createObject("Backdrop")->addComponent<FadeIn>();
        fade->material = material;
        fade->duration = 0.5f;
        stepper.step();  // starts it
    }
    // The material lives as long as the program: it leaves as it came.
    void TearDown() override { material->setColor(Color::white()); }

    float alpha() const { return material->color().a; }

    Scene scene;
    // Declared after scene because it is built with a reference to it.
    test::SceneStepper stepper{scene};
    Material* material = nullptr;
    FadeIn* fade = nullptr;
};

TEST_F(FadeInTest, StartsTransparentFadesInAndOutInItsDurationAndStops) {
    EXPECT_EQ(alpha(), 0.0f) << "the shared material starts transparent";
    fade->run(1);
    stepper.step(29);
    EXPECT_LT(alpha(), 1.0f) << "not before 0.5 s";
    stepper.step(1);
    EXPECT_NEAR(alpha(), 1.0f, 1e-5f) << "full at 0.5 s";
    // Frame 30 may miss the target by rounding; two more frames let the fader reach exactly 1 and
    // clear isFading.
    stepper.step(2);
    EXPECT_EQ(alpha(), 1.0f);
    EXPECT_FALSE(fade->isFading) << "at the target it stops";

    fade->run(0);
    stepper.step(30);
    EXPECT_NEAR(alpha(), 0.0f, 1e-5f) << "back in 0.5 s";
    stepper.step(2);
    EXPECT_EQ(alpha(), 0.0f);
    EXPECT_FALSE(fade->isFading);
    Color c = material->color();
    // Alpha is 0 by now, so it is replaced by 1, TEAL's own, to compare only the other three
    // channels.
    EXPECT_EQ((Color{c.r, c.g, c.b, 1}), TEAL) << "the colour is kept throughout";
}

TEST_F(FadeInTest, QuittingTheAppLeavesTheSharedMaterialTransparent) {
    fade->run(1);
    stepper.step(40);
    ASSERT_EQ(alpha(), 1.0f);
    scene.broadcastApplicationQuit();
    EXPECT_EQ(alpha(), 0.0f);
}

TEST(FadeOutTest, AFullTextIsGoneAfterFourSeconds) {
    Scene scene;
    test::SceneStepper stepper{scene};
    GameObject* o = scene.createObject("DiamondText");
    auto* text = o->addComponent<TextRenderer>();
    text->text = "+5";
    o->addComponent<FadeOut>();
    // The handle can still be asked once the object is gone, which the plain pointer cannot.
    ObjectHandle h = o->handle();
    stepper.step(237);  // 3.95 s
    ASSERT_TRUE(h.isValid()) << "still there just before 4 s";
    // The alpha falls evenly from 1 over 4 s: after 237 / 60 = 3.95 s, 0.05 / 4 = 0.0125 is left.
    EXPECT_NEAR(text->alpha(), 0.0125f, 1e-3f);
    stepper.step(5);  // 4.03 s
    EXPECT_FALSE(h.isValid()) << "removed once the text has faded out";
    EXPECT_EQ(scene.objectCount(), 0u);
}

}  // namespace
}  // namespace zv
