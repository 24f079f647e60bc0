/*
 * Checks the easing curves as plain functions, then tweens moving real scene objects frame by
 * frame. The Tween calls return handles while the active TweenManager does the work, so the
 * fixture keeps a manager alive and lets the stepper advance scene and manager together. Steps are
 * 1/60 s, so 30 of them are half of a one-second tween, and the expected values follow from that.
 * Handles are meant to be copied and to outlive their tween, and much of the code checks that
 * stale, empty or repeated use changes nothing.
 */
#include "platform/scene/Tween.h"

#include "platform/core/Easing.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Tintable.h"
#include "platform/scene/TweenManager.h"

#include "support/SceneStepper.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zv::Ease;
using zv::Tween;
using zv::Vec3;

// Kept by hand next to the table in the easing test; a new curve has to be added to both to be
// covered.
const Ease ALL_EASES[] = {Ease::linear,    Ease::inQuad,  Ease::outQuad, Ease::inOutQuad,
                          Ease::inCubic,   Ease::outCubic, Ease::inOutCubic, Ease::outBack,
                          Ease::inBack,    Ease::inOutSine, Ease::outBounce, Ease::outElastic};

// Something with a colour, as sprites and widgets have.
class Swatch : public zv::Component, public zv::Tintable {
    ZV_COMPONENT(Swatch)
public:
    zv::Color color() const override { return c; }
    void setColor(zv::Color v) override { c = v; }
    zv::Color c;
};

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        object = scene.createObject("Coin");
    }
    float x() const { return object->transform().position().x; }

    zv::Scene scene;
    // While this exists it is the manager that the static Tween calls find. The last test avoids
    // the fixture because it needs there to be none.
    zv::TweenManager tweens;
    zv::test::SceneStepper stepper{scene, &tweens};
    zv::GameObject* object = nullptr;
};

TEST(TweenEasing, CurvesRunFromZeroToOneThroughTheirKnownMidpoints) {
    struct Case {
        Ease ease;
        // The curve's value at half time. It is not bound to 0..1: outBack overshoots to about
        // 1.088 and inBack, its mirror image, dips to 1 - 1.088 = -0.088.
        float mid;
    } cases[] = {{Ease::linear, 0.5f},    {Ease::inQuad, 0.25f},      {Ease::outQuad, 0.75f},
                 {Ease::inOutQuad, 0.5f}, {Ease::inCubic, 0.125f},    {Ease::outCubic, 0.875f},
                 {Ease::inOutCubic, 0.5f}, {Ease::outBack, 1.0876975f}, {Ease::inBack, -0.0876975f},
                 {Ease::inOutSine, 0.5f}, {Ease::outBounce, 0.765625f}, {Ease::outElastic, 1.015625f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(zv::Easing::name(c.ease));
        // Both ends are compared exactly, with no tolerance, since a tween has to land on its
        // target without a rounding error.
        EXPECT_EQ(zv::Easing::evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(zv::Easing::evaluate(c.ease, 1.0f), 1.0f);
        // Time past the end is clamped, so a long last frame cannot overshoot.
        EXPECT_EQ(zv::Easing::evaluate(c.ease, 1.5f), 1.0f);
        EXPECT_NEAR(zv::Easing::evaluate(c.ease, 0.5f), c.mid, 1e-5);
        Ease back = Ease::linear;
        EXPECT_TRUE(zv::Easing::fromName(zv::Easing::name(c.ease), back));
        EXPECT_EQ(back, c.ease);
    }
    // Starts from a value other than linear, so that a lookup falling back to linear would be
    // noticed.
    Ease unchanged = Ease::outBounce;
    EXPECT_FALSE(zv::Easing::fromName("wobbly", unchanged));
    EXPECT_EQ(unchanged, Ease::outBounce);
}

TEST_F(TweenTest, ReachesItsTargetOnTimeThroughTheEasedMidpointAndCallsBackOnce) {
    for (Ease ease : ALL_EASES) {
        SCOPED_TRACE(zv::Easing::name(ease));
        // Each curve starts again from the origin. The depth of 2 is there to show that a Vec2
        // target leaves z alone.
        object->transform().setPosition(Vec3{0, 0, 2});
        int calls = 0;
        Tween t = Tween::move(object, zv::Vec2{10, 0}, 1.0f, ease).onComplete([&] { calls++; });
        EXPECT_TRUE(t.isRunning());
        stepper.step(30);
        // For inBack this is about -0.877, behind the starting point.
        EXPECT_NEAR(x(), 10 * zv::Easing::evaluate(ease, 0.5f), 1e-3);
        EXPECT_EQ(calls, 0);
        stepper.step(30);
        EXPECT_EQ(object->transform().position(), (Vec3{10, 0, 2}));  // exactly, depth kept
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(t.isRunning());
        // Steps on after the end, as a finished tween must not call back again.
        stepper.step(10);
        EXPECT_EQ(calls, 1);
    }
    EXPECT_EQ(tweens.runningCount(), 0u);
}

TEST_F(TweenTest, EveryKindReachesItsTarget) {
    auto* child = scene.createObject("Shine", object);
    auto* own = object->addComponent<Swatch>();
    auto* childs = child->addComponent<Swatch>();
    // Half transparent from the start, so the two swatches fade over different ranges: the
    // object's goes from 1 to 0 and the child's from 0.5 to 0, halfway at 0.5 and 0.25.
    childs->c.a = 0.5f;
    // Lies outside the tweened range of 1 to 3, so a setter that is never called would show.
    float opacity = -1;
    Tween::moveLocal(child, {1, 2, 3}, 1.0f, Ease::linear);
    Tween::scale(object, {2, 4}, 1.0f, Ease::linear);
    Tween::rotate(object, 90.0f, 1.0f, Ease::linear);
    // Called on the parent only, yet the child's swatch has to fade too.
    Tween::fade(object, 0.0f, 1.0f, Ease::linear);
    Tween::value(object, 1.0f, 3.0f, 1.0f, [&](float v) { opacity = v; }, Ease::linear);
    stepper.step(30);
    EXPECT_NEAR(own->alpha(), 0.5f, 1e-3);     // each from its own alpha
    EXPECT_NEAR(childs->alpha(), 0.25f, 1e-3);
    EXPECT_NEAR(opacity, 2.0f, 1e-3);
    EXPECT_NEAR(object->transform().localRotation(), 45.0f, 0.01f);
    stepper.step(30);
    EXPECT_EQ(child->transform().localPosition(), (Vec3{1, 2, 3}));
    EXPECT_EQ(object->transform().localScale(), (zv::Vec2{2, 4}));
    EXPECT_EQ(object->transform().localRotation(), 90.0f);
    EXPECT_EQ(own->alpha(), 0.0f);
    EXPECT_EQ(childs->alpha(), 0.0f);
    EXPECT_EQ(opacity, 3.0f);
    EXPECT_EQ(tweens.runningCount(), 0u);
}

TEST_F(TweenTest, DelayWaitsThenStartsFromWhereTheObjectIsThen) {
    Tween t = Tween::move(object, zv::Vec2{10, 0}, 0.5f, Ease::linear).delay(0.5f);
    stepper.step(15);
    EXPECT_EQ(x(), 0.0f);
    EXPECT_TRUE(t.isRunning());
    // Moved after 0.25 s, while the delay is still running, so the start has to be read when the
    // delay ends.
    object->transform().setPosition(zv::Vec2{2, 0});
    stepper.step(30);  // 0.25 s into its run
    // Halfway from 2 to 10 is 6; a start remembered from the creation of the tween would give 5.
    EXPECT_NEAR(x(), 6.0f, 1e-3);
    stepper.step(15);
    EXPECT_EQ(x(), 10.0f);
}

TEST_F(TweenTest, RemovingItsObjectEndsItWithoutTheCallback) {
    int calls = 0;
    Tween t = Tween::move(object, zv::Vec2{10, 0}, 1.0f).onComplete([&] { calls++; });
    stepper.step(10);
    scene.destroy(object);
    // Ended at once, before any flush or manager step has run.
    EXPECT_FALSE(t.isRunning());
    stepper.step(80);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tweens.runningCount(), 0u);
    t.cancel();  // harmless
    EXPECT_FALSE(Tween::move(zv::ObjectHandle{}, zv::Vec2{1, 1}, 1.0f).isRunning());
}

TEST_F(TweenTest, CancelStopsWhereItIsAndStaleHandlesAreHarmless) {
    int calls = 0;
    Tween a = Tween::move(object, zv::Vec2{10, 0}, 1.0f, Ease::linear).onComplete([&] { calls++; });
    stepper.step(30);
    a.cancel();
    EXPECT_FALSE(a.isRunning());
    stepper.step(60);
    EXPECT_NEAR(x(), 5.0f, 1e-3);
    EXPECT_EQ(calls, 0);

    Tween b = Tween::move(object, zv::Vec2{0, 0}, 1.0f);  // may reuse a's slot
    // a has ended, so cancelling its copy must not hit b, even if b now sits in the same slot.
    Tween copy = a;
    copy.cancel();
    Tween{}.cancel();
    EXPECT_TRUE(b.isRunning());
    Tween alias = b;
    alias.cancel();  // a copy names the same tween
    EXPECT_FALSE(b.isRunning());
}

TEST_F(TweenTest, CallbacksAndSettersMayStartAndCancelTweens) {
    auto* other = scene.createObject("Other");
    Tween stopped = Tween::move(other, zv::Vec2{0, 10}, 2.0f);
    // Declared before it is assigned because the setter captures it by reference and needs the
    // handle to cancel itself.
    Tween selfCancelling;
    std::string order;
    selfCancelling = Tween::value(other, 0, 1, 1.0f, [&](float) {
        order += "s";
        selfCancelling.cancel();  // from inside its own setter
    });
    Tween::move(object, zv::Vec2{10, 0}, 0.5f).onComplete([&] {
        order += "a";
        stopped.cancel();
        // Started from inside another tween's completion, while the manager is in the middle of
        // its step.
        Tween::move(object, zv::Vec2{-10, 0}, 0.5f, Ease::linear).onComplete([&] { order += "b"; });
        EXPECT_EQ(x(), 10.0f);
    });
    stepper.step(30);
    // The setter ran just once, in the first frame, because it cancelled itself there; the move
    // completed in the 30th.
    EXPECT_EQ(order, "sa");
    EXPECT_FALSE(stopped.isRunning());
    EXPECT_EQ(x(), 10.0f);  // the chained tween moves from the next frame on
    stepper.step(15);
    // Halfway from 10 to -10.
    EXPECT_NEAR(x(), 0.0f, 1e-3);
    stepper.step(15);
    EXPECT_EQ(order, "sab");
    EXPECT_EQ(x(), -10.0f);
}

TEST(TweenWithoutManager, IsIgnored) {
    zv::Scene scene;
    auto* o = scene.createObject("Alone");
    // With no manager alive, the call below must hand back a handle that is not running instead of
    // failing.
    EXPECT_EQ(zv::TweenManager::active(), nullptr);
    EXPECT_FALSE(Tween::fade(o, 0.0f, 1.0f).isRunning());
}

}  // namespace
