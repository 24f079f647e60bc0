/*
 * Drives the Animation component through whole frames of a scene: starting, queueing, stopping and
 * pausing clips, and calling operations from their events. The fixture fills the static
 * AnimationLibrary with four short clips, gives them to an Animation on one square, and lets a
 * SceneStepper run the frames. A test then asks the component what is playing, or reads calls,
 * where operations bound on the receiver leave their names. Frame counts in the tests follow from
 * the clips' durations at 60 frames a second, so changing a clip in SetUp means working them out
 * again.
 */
#include "platform/animation/Animation.h"

#include "platform/animation/AnimationLibrary.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/core/Time.h"
#include "support/LogCapture.h"
#include "support/SceneStepper.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using zv::Animation;
using zv::AnimationLibrary;
using zv::Json;

class AnimationReceiver : public zv::Component {
    ZV_COMPONENT(AnimationReceiver)
public:
    // The bound function may call back into the Animation that is firing the event; one test below
    // starts another clip that way.
    void on(const std::string& op, std::function<void()> fn) { bindOperation(op, std::move(fn)); }
};

// Queues a clip from its awake, before the Animation listed after it has woken (as the square does).
class AnimationTestStarter : public zv::Component {
    ZV_COMPONENT(AnimationTestStarter)
public:
    // Needs an Animation on the same object, since the result is used without a check.
    void awake() override { gameObject().getComponent<Animation>()->playQueued("idle"); }
};
// Makes the type known by name, so that a template can list it as "AnimationTestStarter".
ZV_REGISTER_COMPONENT(AnimationTestStarter)

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        zv::Log::setConsoleLevel(zv::Log::Level::Off);
        AnimationLibrary::clear();
        // born grows the square from nothing in half a second; idle turns it once a second, for ever.
        AnimationLibrary::addClip("born", Json::parse(R"({"duration": 0.5,
            "curves": [ { "property": "scale", "keys": [ { "t": 0, "v": 0 }, { "t": 0.5, "v": 1 } ] } ]})"));
        AnimationLibrary::addClip("idle", Json::parse(R"({"duration": 1, "loop": true,
            "curves": [ { "property": "rotation", "keys": [ { "t": 0, "v": 0 }, { "t": 1, "v": 360 } ] } ]})"));
        // 0.51 lies between frame 30 at 0.5 s and frame 31 at about 0.517 s, so the test can tell
        // exactly which frame must fire it.
        AnimationLibrary::addClip("shot", Json::parse(R"({"duration": 1,
            "events": [ { "t": 0.51, "call": "shoot" } ]})"));
        AnimationLibrary::addClip("burst", Json::parse(R"({"duration": 0.1, "loop": true,
            "events": [ { "t": 0.02, "call": "one" }, { "t": 0.04, "call": "two" }, { "t": 0.06, "call": "three" } ]})"));
        square = scene.createObject("Square");
        receiver = square->addComponent<AnimationReceiver>();
        anim = square->addComponent<Animation>();
        // The library entries come first, then the component is given their names; play and
        // playQueued below use these names.
        for (const char* clip : {"born", "idle", "shot", "burst"}) anim->addClip(clip);
    }
    void TearDown() override {
        AnimationLibrary::clear();
        zv::Log::setConsoleLevel(zv::Log::Level::Warn);
    }
    void record(std::initializer_list<const char*> ops) {
        // Puts a space before each name but the first, giving text such as "one two three".
        for (const char* op : ops) receiver->on(op, [this, op] { calls += std::string(calls.empty() ? "" : " ") + op; });
    }

    zv::Scene scene;
    // Holds on to scene, so it must stay declared after it: members are built in the order of
    // declaration.
    zv::test::SceneStepper stepper{scene};
    zv::GameObject* square = nullptr;
    AnimationReceiver* receiver = nullptr;
    Animation* anim = nullptr;
    std::string calls;
    zv::test::LogCapture logged;
};

TEST_F(AnimationTest, AQueuedClipStartsWhenTheCurrentOneEndsOrEndsItsLoop) {
    struct Case {
        const char* first;
        const char* queued;
        // born lasts 0.5 s, which is 30 frames; idle lasts 1 s, which is 60. A looping clip never
        // ends by itself, but gives way at the end of its loop when another is queued.
        int framesOfFirst;  // 1/60 s frames until the first one ends
    } cases[] = {{"born", "idle", 30}, {"idle", "born", 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        zv::Time::reset();
        anim->play(c.first);
        anim->playQueued(c.queued);
        // One frame short of the end, so that the next single step pins the change to the exact
        // frame.
        stepper.step(c.framesOfFirst - 1);
        EXPECT_TRUE(anim->isPlaying(c.first));
        stepper.step(1);
        EXPECT_TRUE(anim->isPlaying(c.queued));
        EXPECT_EQ(anim->currentClipName(), c.queued);
    }
    // born does not loop: it ends, and nothing plays after it; its last pose stays.
    stepper.step(30);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(anim->currentClipName(), "");
    EXPECT_EQ(square->transform().localScale(), (zv::Vec2{1, 1}));
}

TEST_F(AnimationTest, PlayReplacesAndStopForgetsTheQueue) {
    anim->play("idle");
    anim->playQueued("born");
    anim->play("shot");
    // shot ends after 60 frames. Had born stayed queued it would run until frame 90, so it would
    // still be playing at frame 70.
    stepper.step(70);
    EXPECT_FALSE(anim->isPlaying());  // shot ended; born was dropped by play

    anim->play("idle");
    anim->playQueued("born");
    anim->stop();
    EXPECT_FALSE(anim->isPlaying());
    stepper.step(70);
    EXPECT_FALSE(anim->isPlaying());

    anim->playQueued("born");  // nothing plays: at once
    EXPECT_TRUE(anim->isPlaying("born"));
    // An unknown name is refused by both calls, leaves the running clip alone and is reported
    // once, not once per call.
    EXPECT_FALSE(anim->play("dance"));
    EXPECT_FALSE(anim->playQueued("dance"));
    EXPECT_TRUE(anim->isPlaying("born"));
    EXPECT_EQ(logged.count("'dance'"), 1);
}

TEST_F(AnimationTest, EventsCallTheOperationAtTheirFrameOnceAlsoOverLoopsAndBigFrames) {
    int shots = 0;
    // Captures a local by reference, which holds because the frames that call it are stepped
    // within this test.
    receiver->on("shoot", [&] { shots++; });
    anim->play("shot");
    stepper.step(30);  // 0.5 s
    EXPECT_EQ(shots, 0);
    stepper.step(1);
    EXPECT_EQ(shots, 1);
    // Runs well past the clip's end at 1 s, where a late or second call would show.
    stepper.step(60);
    EXPECT_EQ(shots, 1);

    record({"one", "two", "three"});
    anim->play("burst");
    stepper.step(1, 0.05f);
    EXPECT_EQ(calls, "one two");
    // The clip goes from 0.05 to 0.15 s: three at 0.06, then one at 0.12 and two at 0.14, both in
    // the next loop.
    stepper.step(1, 0.1f);  // over the loop's end: the rest of this loop, then the next one's
    EXPECT_EQ(calls, "one two three one two");
    anim->speed = 3;  // 0.3 s of clip in one frame: three loops' worth
    calls.clear();
    // Goes on from 0.15 to 0.45 s, so it opens with three at 0.16 and closes with two at 0.44,
    // nine calls in order.
    stepper.step(1, 0.1f);
    EXPECT_EQ(calls, "three one two three one two three one two");
}

TEST_F(AnimationTest, AnOperationThatStartsAnotherClipDropsTheRestOfTheStep) {
    AnimationLibrary::addClip("switch", Json::parse(R"({"duration": 1,
        "events": [ { "t": 0.1, "call": "toIdle" }, { "t": 0.1, "call": "after" }, { "t": 0.2, "call": "after" } ]})"));
    anim->addClip("switch");
    // Replaces the clip while its own events are being fired. The second event at 0.1 belongs to
    // the old clip and must not follow.
    receiver->on("toIdle", [this] { anim->play("idle"); });
    record({"after"});
    anim->play("switch");
    stepper.step(1, 0.1f);
    EXPECT_TRUE(anim->isPlaying("idle"));
    EXPECT_EQ(calls, "");
    // Carries the time beyond 0.2 s, where the old clip's last event would have fired had it kept
    // running.
    stepper.step(10);
    EXPECT_EQ(calls, "");
}

TEST_F(AnimationTest, TemplateClipsPlayByTheirNamesAutomaticallyOnEnableAndDisablingPauses) {
    // names pairs with clips by position, so born is known here as "hello", and playAutomatically
    // refers to that given name.
    zv::Templates::add(Json::parse(R"({"name": "Square",
        "components": [ { "type": "Animation", "clips": ["born", "idle"], "names": ["hello", "idle"],
                          "playAutomatically": "hello" } ]})"),
                       "square.json");
    auto* o = scene.instantiate("Square", {});
    ASSERT_NE(o, nullptr);
    auto* a = o->getComponent<Animation>();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isPlaying("hello"));  // the clip born, by the name it was given
    EXPECT_EQ(o->transform().localScale(), (zv::Vec2{0, 0}));  // its first pose, before any frame

    // 15 frames are 0.25 s, half of born. The 30 frames while disabled would be enough to finish
    // it if it did not pause.
    stepper.step(15);
    a->setEnabled(false);
    zv::Vec2 paused = o->transform().localScale();
    stepper.step(30);
    EXPECT_EQ(o->transform().localScale(), paused);
    EXPECT_TRUE(a->isPlaying("hello"));
    a->setEnabled(true);
    stepper.step(30);
    EXPECT_FALSE(a->isPlaying());

    // Unlike enabling the component, reactivating the object starts the automatic clip again even
    // though it had already ended.
    o->setActive(false);
    o->setActive(true);
    EXPECT_TRUE(a->isPlaying("hello"));

    // The starter is listed first so that it wakes first and queues a clip on an Animation that is
    // not awake yet. The clip must be accepted without a warning and be playing once the object
    // exists.
    zv::Templates::add(Json::parse(R"({"name": "Starter",
        "components": [ { "type": "AnimationTestStarter" }, { "type": "Animation", "clips": ["idle"] } ]})"),
                       "starter.json");
    auto* starter = scene.instantiate("Starter", {});
    ASSERT_NE(starter, nullptr);
    EXPECT_TRUE(starter->getComponent<Animation>()->isPlaying("idle"));
    EXPECT_EQ(logged.count("'idle'"), 0);
    // Templates are stored statically, so they are removed for the tests that follow.
    zv::Templates::clear();
}

}  // namespace
