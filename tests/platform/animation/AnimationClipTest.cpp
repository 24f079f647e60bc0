/*
 * Checks how a clip parsed from JSON is sampled onto objects and fires its events, with a playback
 * stepped by hand instead of by a frame loop. A test adds a clip to the static AnimationLibrary,
 * starts an AnimationPlayback on the fixture's root and calls advance with the seconds since the
 * last call; the final test loads clips from files instead. Curves are checked by reading
 * transforms, colours and active flags back. Events arrive through operations bound on
 * ClipReceiver that append to calls, while warnings and content errors are counted through logged.
 * The library and the console level outlive a test, so the fixture resets them on both sides.
 */
#include "platform/animation/AnimationClip.h"

#include "platform/animation/AnimationLibrary.h"
#include "platform/animation/AnimationPlayback.h"
#include "platform/core/Assets.h"
#include "platform/scene/FieldReader.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/core/Time.h"
#include "platform/scene/Tintable.h"
#include "support/HeadlessGame.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using zv::AnimationLibrary;
using zv::AnimationPlayback;
using zv::Json;

// A component with a colour that answers operations, as sprites and game scripts do.
class ClipReceiver : public zv::Component, public zv::Tintable {
    ZV_COMPONENT(ClipReceiver)
public:
    // Lets a test choose at run time what an operation does; the clip's "call" string must match
    // op for its event to land here.
    void on(const std::string& op, std::function<void()> fn) { bindOperation(op, std::move(fn)); }
    zv::Color color() const override { return c; }
    void setColor(zv::Color v) override { c = v; }
    // Public, so that a test can set a starting colour and read what a curve wrote without going
    // through Tintable.
    zv::Color c;
};

// gtest builds a new fixture for each test, so the scene, calls and logged start afresh; what is
// static has to be reset by hand in SetUp and TearDown.
class AnimationClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        zv::Time::reset();
        // Several tests provoke warnings and errors on purpose. They still reach logged, but no
        // longer fill the console.
        zv::Log::setConsoleLevel(zv::Log::Level::Off);
        // Clips are kept by name in static storage, so one left over from another test could
        // otherwise answer a lookup here.
        AnimationLibrary::clear();
        root = scene.createObject("Root");
        receiver = root->addComponent<ClipReceiver>();
    }
    void TearDown() override {
        AnimationLibrary::clear();
        zv::Log::setConsoleLevel(zv::Log::Level::Warn);
    }
    // Each operation in ops appends its name to calls.
    void record(std::initializer_list<const char*> ops) {
        // op is captured by value: it points at a string literal, which outlives both the loop and
        // the initializer list. With one-letter names calls reads as a sequence, such as "abca".
        for (const char* op : ops) receiver->on(op, [this, op] { calls += op; });
    }

    zv::Scene scene;
    // Set in SetUp from what the scene hands out; the fixture never deletes them. A test that
    // destroys root must not use either pointer after the flush.
    zv::GameObject* root = nullptr;
    ClipReceiver* receiver = nullptr;
    zv::test::LogCapture logged;
    std::string calls;
};

TEST_F(AnimationClipTest, SamplesLinearEasedAndSteppedKeysOntoTheTargets) {
    // Curve paths are relative to the object the playback starts on, so this child is "Sprite" and
    // the one below it "Sprite/Flag". A curve with no path drives root itself.
    auto* sprite = scene.createObject("Sprite", root);
    auto* spriteTint = sprite->addComponent<ClipReceiver>();
    // Three different values, so that an alpha curve that also wrote red, green or blue would
    // show.
    spriteTint->c = {0.2f, 0.3f, 0.4f, 1};
    auto* flag = scene.createObject("Flag", sprite);
    // x and y start far from the curve's values and must be overwritten by the first pose; z must
    // survive, since a position key holds two numbers.
    root->transform().setLocalPosition({9, 9, 3});
    auto clip = AnimationLibrary::addClip("sampled", Json::parse(R"({
        "duration": 1,
        "curves": [
          { "property": "position", "keys": [ { "t": 0, "v": [0, 0] }, { "t": 1, "v": [2, 4] } ] },
          { "property": "scale", "keys": [ { "t": 0, "v": 1, "ease": "step" }, { "t": 0.5, "v": [2, 3] } ] },
          { "property": "rotation", "keys": [ { "t": 0, "v": 0, "ease": "in" }, { "t": 1, "v": 90 } ] },
          { "property": "color", "keys": [ { "t": 0, "v": [1, 0, 0] }, { "t": 1, "v": [0, 0, 1, 0.5] } ] },
          { "path": "Sprite", "property": "alpha", "keys": [ { "t": 0.5, "v": 1 }, { "t": 1, "v": 0 } ] },
          { "path": "Sprite", "property": "position.y", "keys": [ { "t": 0, "v": 5 }, { "t": 1, "v": 6 } ] },
          { "path": "Sprite/Flag", "property": "active", "keys": [ { "t": 0, "v": true }, { "t": 0.75, "v": false } ] }
        ]
    })"));
    // Stops here if a curve was refused, because the rows below would then compare poses that
    // nothing drives.
    ASSERT_EQ(clip->curves().size(), 7u);

    // One expected pose per time. At 0.25 the eased rotation is 90 * 0.25 * 0.25 = 5.625, the
    // stepped scale still holds 1 until its key at 0.5, and root's alpha is 0.875, halfway rules
    // applied from 1 (a colour key of three numbers is opaque) to 0.5. The sprite's alpha is 1
    // before its first key at 0.5, so the first key's value also covers the time ahead of it.
    struct Row {
        double t;
        float x, y, sx, sy, rot, r, b, a, spriteAlpha, spriteY;
        bool flagActive;
    } rows[] = {
        {0.0, 0, 0, 1, 1, 0, 1, 0, 1, 1, 5, true},
        {0.25, 0.5f, 1, 1, 1, 5.625f, 0.75f, 0.25f, 0.875f, 1, 5.25f, true},
        {0.5, 1, 2, 2, 3, 22.5f, 0.5f, 0.5f, 0.75f, 1, 5.5f, true},
        {0.75, 1.5f, 3, 2, 3, 50.625f, 0.25f, 0.75f, 0.625f, 0.5f, 5.75f, false},
        {1.0, 2, 4, 2, 3, 90, 0, 1, 0.5f, 0, 6, false},
        {1.5, 2, 4, 2, 3, 90, 0, 1, 0.5f, 0, 6, false},  // past the end: the last pose holds
    };
    AnimationPlayback playback;
    playback.start(clip, *root);
    double at = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.t);
        // advance takes a step, not a time, so the previous row's time is subtracted. The first
        // row steps by 0 and must already show the pose at 0.
        playback.advance(row.t - at);
        at = row.t;
        zv::Vec3 p = root->transform().localPosition();
        EXPECT_NEAR(p.x, row.x, 1e-4);
        EXPECT_NEAR(p.y, row.y, 1e-4);
        EXPECT_EQ(p.z, 3.0f);  // depth is not animated
        EXPECT_NEAR(root->transform().localScale().x, row.sx, 1e-5);
        EXPECT_NEAR(root->transform().localScale().y, row.sy, 1e-5);
        EXPECT_NEAR(root->transform().localRotation(), row.rot, 1e-3);
        EXPECT_NEAR(receiver->c.r, row.r, 1e-5);
        EXPECT_NEAR(receiver->c.g, 0.0f, 1e-5);
        EXPECT_NEAR(receiver->c.b, row.b, 1e-5);
        EXPECT_NEAR(receiver->c.a, row.a, 1e-5);
        EXPECT_NEAR(spriteTint->c.a, row.spriteAlpha, 1e-5);
        EXPECT_EQ(spriteTint->c.r, 0.2f);  // alpha leaves the colour alone
        EXPECT_NEAR(sprite->transform().localPosition().y, row.spriteY, 1e-4);
        EXPECT_EQ(flag->activeSelf(), row.flagActive);
    }
    // The clip does not loop and the last row lies beyond its 1 s, so the playback must report
    // that it is done.
    EXPECT_TRUE(playback.finished());
}

TEST_F(AnimationClipTest, EventsFireOnceEachTimePlaybackPassesThemInOrder) {
    record({"a", "b", "c"});
    // Listed out of time order on purpose: they must fire as a, b, c whatever their order in the
    // JSON.
    const char* events = R"("events": [ { "t": 1, "call": "c" }, { "t": 0, "call": "a" }, { "t": 0.5, "call": "b" } ])";
    // An event fires in the step that reaches its time and not again in the next: steps of 0.25,
    // 0.125 and 0.125 end on 0.5, which gives b once. Landing exactly on a loop's end fires c at 1
    // and also a at 0 of the next loop. One step of 2.5 covers two whole loops and half of a
    // third, hence abc, abc, ab.
    struct Case {
        const char* name;
        bool loop;
        std::vector<double> steps;
        std::vector<std::string> after;  // calls so far, after each step
    } cases[] = {
        {"once, not before its time", false, {0.25, 0.125, 0.125, 0.25, 0.25, 0.5}, {"a", "a", "ab", "ab", "abc", "abc"}},
        {"an event at 0 fires on the first step", false, {0.0, 0.0}, {"a", "a"}},
        {"over loops", true, {0.6, 0.6, 0.6}, {"ab", "abca", "abcab"}},
        {"landing on the loop's end", true, {0.5, 0.5, 0.5}, {"ab", "abca", "abcab"}},
        {"one big step over several", true, {2.5}, {"abcabcab"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Adding under the same name again gives each case its own loop flag; the playback is
        // handed the returned clip, not the name.
        auto clip = AnimationLibrary::addClip(
            "events", Json::parse(std::string(R"({"duration": 1, "loop": )") + (c.loop ? "true" : "false") + ", " +
                                  events + "}"));
        AnimationPlayback playback;
        // Must come before start, so that the check after it sees only what start itself did.
        calls.clear();
        playback.start(clip, *root);
        EXPECT_EQ(calls, "");  // starting applies the pose only
        for (size_t i = 0; i < c.steps.size(); i++) {
            playback.advance(c.steps[i]);
            EXPECT_EQ(calls, c.after[i]) << "after step " << i;
        }
    }
}

TEST_F(AnimationClipTest, AnEventNobodyReceivesWarnsOncePerClipAndOperation) {
    auto clip = AnimationLibrary::addClip("lonely", Json::parse(R"({
        "duration": 0.5, "loop": true, "events": [ { "t": 0.1, "call": "nobodyHome" }, { "t": 0.2, "call": "nobodyHome" } ]
    })"));
    AnimationPlayback playback;
    playback.start(clip, *root);
    // Ten steps of 0.3 s cover about six loops of 0.5 s with two events in each, so the operation
    // is asked for many times but may warn only once.
    for (int i = 0; i < 10; i++) playback.advance(0.3);
    EXPECT_EQ(logged.count("nobodyHome"), 1);
}

TEST_F(AnimationClipTest, AMissingOrRemovedTargetIsHarmlessAndFoundAgainWhenItComesBack) {
    // Has no ClipReceiver, so the alpha curve finds the object but nothing on it to tint; the
    // position curve must work all the same.
    auto* sprite = scene.createObject("Sprite", root);
    auto clip = AnimationLibrary::addClip("targets", Json::parse(R"({
        "duration": 1,
        "curves": [
          { "path": "Nope/Arm", "property": "position", "keys": [ { "t": 0, "v": [7, 7] } ] },
          { "path": "Sprite", "property": "position.x", "keys": [ { "t": 0, "v": 0 }, { "t": 1, "v": 1 } ] },
          { "path": "Sprite", "property": "alpha", "keys": [ { "t": 0, "v": 0.5 } ] }
        ]
    })"));
    AnimationPlayback playback;
    playback.start(clip, *root);
    playback.advance(0.25);
    EXPECT_NEAR(sprite->transform().localPosition().x, 0.25f, 1e-5);
    // A curve whose path leads nowhere must not fall back on the object the playback runs on: root
    // would then stand at 7, 7.
    EXPECT_EQ(root->transform().localPosition(), zv::Vec3{});

    scene.destroy(sprite);
    // Carries out the removal before the next step, so the playback has to cope with a target it
    // has already written to.
    scene.flush();
    playback.advance(0.25);  // its target is gone: nothing to do

    // Same name under the same parent, but a different object. The playback must look the path up
    // again instead of keeping its earlier result.
    auto* again = scene.createObject("Sprite", root);
    auto* tint = again->addComponent<ClipReceiver>();
    playback.advance(0.25);
    // Time went on while there was no target: three steps of 0.25 make 0.75, not 0.5.
    EXPECT_NEAR(again->transform().localPosition().x, 0.75f, 1e-5);
    EXPECT_NEAR(tint->c.a, 0.5f, 1e-6);
    // A restart resolves the paths once more, and the path that leads nowhere must not be reported
    // a second time.
    playback.start(clip, *root);
    playback.advance(0.1);
    EXPECT_EQ(logged.count("Nope/Arm"), 1);
}

TEST_F(AnimationClipTest, AnOperationThatRemovesTheObjectEndsTheStep) {
    // Destroys the very object the playback is running on, from inside one of its events.
    receiver->on("die", [this] { scene.destroy(root); });
    record({"later"});
    auto clip = AnimationLibrary::addClip("fatal", Json::parse(R"({
        "duration": 1, "loop": true,
        "curves": [ { "property": "position.x", "keys": [ { "t": 0, "v": 0 }, { "t": 1, "v": 1 } ] } ],
        "events": [ { "t": 0.1, "call": "die" }, { "t": 0.1, "call": "later" }, { "t": 0.2, "call": "later" } ]
    })"));
    AnimationPlayback playback;
    playback.start(clip, *root);
    // Would cover five loops if it went on. Both "later" events must be dropped, even the one that
    // shares its time with "die".
    playback.advance(5.0);
    // Still before the flush, so the playback has to notice by itself that its root has been
    // destroyed.
    playback.advance(1.0);
    EXPECT_EQ(calls, "");
    scene.flush();
}

TEST_F(AnimationClipTest, AMalformedClipIsAContentErrorNamingTheFieldAndPlaysAsEmpty) {
    // Each JSON text has one mistake, and field is the quoted path the message must contain. In
    // the "wobble" case the first curve is valid, yet the whole clip must come out empty: one bad
    // entry is not merely skipped. An event at 2 in a clip of 1 s is refused as well.
    struct Case {
        const char* json;
        const char* field;
    } cases[] = {
        {R"([1, 2])", "(top)"},
        {R"({"duration": "long"})", "'duration'"},
        {R"({"duration": -1})", "'duration'"},
        {R"({"loop": 1})", "'loop'"},
        {R"({"curves": {}})", "'curves'"},
        {R"({"curves": [ { "property": "position", "keys": [ { "t": 0, "v": [0, 0] } ] },
                         { "property": "wobble", "keys": [ { "t": 0, "v": 1 } ] } ]})", "'curves[1].property'"},
        {R"({"curves": [ { "property": "position", "keys": [ { "t": 0, "v": 1 } ] } ]})", "'curves[0].keys[0].v'"},
        {R"({"curves": [ { "property": "color", "keys": [ { "t": 0, "v": [1, 1] } ] } ]})", "'curves[0].keys[0].v'"},
        {R"({"curves": [ { "property": "active", "keys": [ { "t": 0, "v": 1 } ] } ]})", "'curves[0].keys[0].v'"},
        {R"({"curves": [ { "property": "alpha", "keys": [] } ]})", "'curves[0].keys'"},
        {R"({"curves": [ { "property": "alpha", "keys": [ { "v": 1 } ] } ]})", "'curves[0].keys[0].t'"},
        {R"({"curves": [ { "property": "alpha", "keys": [ { "t": 0, "v": 1, "ease": "wobbly" } ] } ]})",
         "'curves[0].keys[0].ease'"},
        {R"({"curves": [ { "path": 3, "property": "alpha", "keys": [ { "t": 0, "v": 1 } ] } ]})", "'curves[0].path'"},
        {R"({"events": [ { "t": 0.5 } ]})", "'events[0].call'"},
        {R"({"duration": 1, "events": [ { "t": 2, "call": "late" } ]})", "'events[0].t'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The cases share one capture, so messages from the case before would spoil the counts
        // below.
        logged.clear();
        int errors = zv::Content::errorCount();
        auto clip = AnimationLibrary::addClip("bad", Json::parse(c.json));
        EXPECT_GE(zv::Content::errorCount(), errors + 1);
        EXPECT_TRUE(clip->empty());
        EXPECT_EQ(clip->duration(), 0.0f);
        // Equal counts mean that no message was logged without naming the clip it concerns.
        EXPECT_EQ(logged.count(std::string("animation 'bad'")), static_cast<int>(logged.size()));
        EXPECT_EQ(logged.count(c.field), 1);
        // Playing it does nothing, and asks for nothing.
        AnimationPlayback playback;
        playback.start(clip, *root);
        // An empty clip lasts 0 s, so the first step already reaches its end.
        EXPECT_TRUE(playback.advance(0.5).reachedEnd);
    }
}

TEST_F(AnimationClipTest, ClipFilesLoadOnFirstUseAndABrokenOrMissingOneIsReportedOnceAsEmpty) {
    zv::test::TempDir dir;
    // The asset root is static too; it is kept here and put back at the end for the tests that
    // follow.
    std::string previousRoot = zv::Assets::root();
    zv::Assets::setRoot(dir.path());
    std::filesystem::create_directories(dir.file("animations/test"));
    // The stream is a temporary, closed at the end of the statement, so the file is complete on
    // disk before the library reads it.
    std::ofstream(dir.file("animations/test/hop.json"))
        << R"({"loop": true, "curves": [ { "property": "rotation", "keys": [ { "t": 0, "v": 0 }, { "t": 2, "v": 90 } ] } ]})";
    // Cut off in the middle of the array, so it fails as JSON before a field can be looked at.
    std::ofstream(dir.file("animations/broken.json")) << R"({"duration": 1, "curves": [ )";

    auto hop = AnimationLibrary::clip("test/hop");
    EXPECT_EQ(hop->curves().size(), 1u);
    EXPECT_TRUE(hop->loop());
    EXPECT_EQ(hop->duration(), 2.0f);  // from its last key
    // A second request must give the same clip object, not a fresh load.
    EXPECT_EQ(AnimationLibrary::clip("test/hop"), hop);

    int errors = zv::Content::errorCount();
    for (const char* name : {"broken", "absent"}) {
        SCOPED_TRACE(name);
        auto clip = AnimationLibrary::clip(name);
        EXPECT_TRUE(clip->empty());
        EXPECT_EQ(AnimationLibrary::clip(name), clip);
        EXPECT_EQ(logged.count(dir.file(std::string("animations/") + name + ".json") + ": animation clip"), 1);
    }
    EXPECT_EQ(zv::Content::errorCount(), errors + 2);
    zv::Assets::setRoot(previousRoot);
}

}  // namespace
