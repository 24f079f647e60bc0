// The scene: handles, creation and removal between passes, lifecycle order, timed sequences, templates
// and reloads, driven through the real passes with an injected clock.

#include "platform/core/Assets.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/core/Time.h"
#include "support/LogCapture.h"
#include "support/SceneStepper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

// Shared by the Probe components, so the order of calls across several objects shows in one list.
// It outlives each scene, hence the clearing in SetUp.
std::vector<std::string> journal;

class Probe : public Component {
    ZV_COMPONENT(Probe)
public:
    // A field that is missing or of the wrong type keeps the default given below; the content
    // error test relies on this for speed. The target is given as a path and can name an object
    // that is built later than this component.
    void load(FieldReader& r) override {
        r.read("label", label);
        r.read("speed", speed);
        r.readObject("target", target);
    }
    void awake() override { journal.push_back(label + ":awake"); }
    void onEnable() override { journal.push_back(label + ":enable"); }
    void start() override { journal.push_back(label + ":start"); }
    // Counted instead of written to the journal, which keeps the journal to lifecycle calls that
    // can be compared as a whole.
    void update() override { updates++; }
    void onDisable() override { journal.push_back(label + ":disable"); }
    void onDestroy() override { journal.push_back(label + ":destroy"); }

    // The label seen by awake and onEnable when the component is added from code, because the
    // caller can only set another one after addComponent returns.
    std::string label = "probe";
    float speed = 1.0f;
    ObjectHandle target;
    int updates = 0;
};
ZV_REGISTER_COMPONENT(Probe)

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        // Some tests provoke content errors on purpose. LogCapture still sees them with the
        // console off.
        Log::setConsoleLevel(Log::Level::Off);
    }
    // The level belongs to the whole process, so it is put back for the tests that follow.
    void TearDown() override { Log::setConsoleLevel(Log::Level::Warn); }
    Scene scene;
    // Takes the scene by reference, so it must be declared after it.
    test::SceneStepper stepper{scene};
};

TEST_F(SceneTest, RemovedObjectIsGoneForEveryHandleAtOnceAndFreedAtFlush) {
    GameObject* parent = scene.createObject("Parent");
    GameObject* child = scene.createObject("Child", parent);
    ObjectHandle hp = parent, hc = child;
    // Handles to the objects and a Ref to the component are checked side by side: both must turn
    // invalid at destroy, not at the flush.
    Ref<Probe> probe = child->addComponent<Probe>();
    stepper.step(1);
    ASSERT_TRUE(hp.isValid() && hc.isValid() && probe.isValid());

    scene.destroy(parent);
    EXPECT_FALSE(hp.isValid());
    EXPECT_FALSE(hc.isValid()) << "children go with their parent";
    EXPECT_FALSE(probe.isValid());
    EXPECT_EQ(scene.objectCount(), 2u) << "memory lives until the flush";
    scene.flush();
    EXPECT_EQ(scene.objectCount(), 0u);

    // The slot is reused with a new generation: old handles stay invalid.
    GameObject* again = scene.createObject("Again");
    // Two slots were freed and either may be handed out first, so the check accepts both.
    EXPECT_EQ(again->id().index == hp.id().index || again->id().index == hc.id().index, true);
    EXPECT_FALSE(hp.isValid());
    EXPECT_FALSE(hc.isValid());
}

TEST_F(SceneTest, DelayedRemovalHappensOnTheGameClock) {
    ObjectHandle h = scene.createObject("Later");
    scene.destroy(h, 0.5f);
    // At 60 steps a second, 29 steps are about 0.483 s, short of the delay; the two after them
    // take the clock past 0.5 s.
    stepper.step(29);
    EXPECT_TRUE(h.isValid());
    stepper.step(2);
    EXPECT_FALSE(h.isValid());
}

TEST_F(SceneTest, LifecycleOrderAndCreationDuringAPassJoinsAtTheNextFlush) {
    GameObject* a = scene.createObject("A");
    a->addComponent<Probe>()->label = "a";  // live object: awoken at once with the default label
    stepper.step(1);
    auto* p = a->getComponent<Probe>();
    EXPECT_EQ(p->updates, 1);
    // The label was changed between onEnable and start, so the first two entries carry the default
    // and the third the new one.
    EXPECT_EQ(journal, (std::vector<std::string>{"probe:awake", "probe:enable", "a:start"}));

    // Created in the middle of a frame: awake now, start and updates from the next frame.
    journal.clear();
    GameObject* b = scene.createObject("B");
    auto* pb = b->addComponent<Probe>();
    // A bare update pass without a flush stands for the rest of the current frame: the new
    // component must not be in it yet.
    scene.updatePass();
    EXPECT_EQ(pb->updates, 0);
    stepper.step(1);
    EXPECT_EQ(pb->updates, 1);

    b->setActive(false);
    stepper.step(3);
    EXPECT_EQ(pb->updates, 1) << "inactive objects get no updates";
    b->setActive(true);
    stepper.step(1);
    EXPECT_EQ(pb->updates, 2);
    // Switching the object off and on repeats disable and enable, but start stays a single entry.
    EXPECT_EQ(journal, (std::vector<std::string>{"probe:awake", "probe:enable", "probe:start", "probe:disable",
                                                 "probe:enable"}));
}

class Sequencer : public Component {
    ZV_COMPONENT(Sequencer)
public:
    // Passes through one wait of each kind, logging after each, so the log's length tells how far
    // it has got. It reads members through this between waits and therefore must not be resumed
    // once its component is gone.
    Task steps() {
        log.push_back("begin");
        co_await waitSeconds(0.5f);
        log.push_back("half");
        co_await nextFrame();
        log.push_back("frame");
        co_await waitUntil([this] { return go; });
        log.push_back("end");
    }
    std::vector<std::string> log;
    bool go = false;
};
ZV_REGISTER_COMPONENT(Sequencer)

TEST_F(SceneTest, TimedSequenceRunsItsStepsOnTheGameClock) {
    auto* s = scene.createObject("S")->addComponent<Sequencer>();
    CoroutineHandle h = s->startCoroutine(s->steps());
    ASSERT_EQ(s->log, (std::vector<std::string>{"begin"})) << "runs at once up to its first wait";
    stepper.step(29);
    EXPECT_EQ(s->log.size(), 1u);
    // The 30th step brings the clock to 0.5 s, and the sequence resumes within that same step.
    stepper.step(1);
    EXPECT_EQ(s->log.back(), "half");
    stepper.step(1);
    EXPECT_EQ(s->log.back(), "frame");
    // With go still false the condition holds the sequence back for as many frames as it takes.
    stepper.step(10);
    EXPECT_TRUE(h.isRunning());
    s->go = true;
    stepper.step(1);
    EXPECT_EQ(s->log.back(), "end");
    EXPECT_FALSE(h.isRunning());
}

TEST_F(SceneTest, TimedSequenceEndsWithItsObjectAndCanBeCancelled) {
    auto* s = scene.createObject("S")->addComponent<Sequencer>();
    CoroutineHandle h = s->startCoroutine(s->steps());
    // Removed during the 0.5 s wait; the 60 steps that follow would otherwise have carried it past
    // that point.
    scene.destroy(&s->gameObject());
    stepper.step(60);
    EXPECT_FALSE(h.isRunning());
    EXPECT_EQ(scene.runningCoroutines(), 0u);

    auto* t = scene.createObject("T")->addComponent<Sequencer>();
    bool fired = false;
    CoroutineHandle inv = t->invoke(0.2f, [&] { fired = true; });
    inv.cancel();
    inv.cancel();  // a stale cancel is harmless
    stepper.step(30);
    EXPECT_FALSE(fired);
    t->invoke(0.2f, [&] { fired = true; });
    // 0.2 s is 12 steps of 1/60 s; the 13th leaves room for rounding.
    stepper.step(13);
    EXPECT_TRUE(fired);
}

class SelfRemover : public Component {
    ZV_COMPONENT(SelfRemover)
public:
    // Destroys its own object from inside the running sequence. The code still runs on to the next
    // wait, since memory is only freed at a flush, but it must never be resumed from there.
    Task run() {
        co_await nextFrame();
        gameObject().scene().destroy(&gameObject());
        co_await nextFrame();
        reachedAfterRemoval = true;
    }
    bool reachedAfterRemoval = false;
};
ZV_REGISTER_COMPONENT(SelfRemover)

TEST_F(SceneTest, SequenceThatRemovesItsOwnObjectStopsSafely) {
    auto* r = scene.createObject("R")->addComponent<SelfRemover>();
    // Points into the component's memory, so it may be read only until the flush that frees the
    // object.
    bool* flag = &r->reachedAfterRemoval;
    r->startCoroutine(r->run());
    bool observed = false;
    // The passes are written out instead of using the stepper, because the flag has to be read
    // after the coroutine pass and before the closing flush.
    for (int i = 0; i < 5; i++) {
        Time::beginFrame(1.0f / 60.0f);
        scene.flush();
        scene.startPass();
        scene.updatePass();
        scene.coroutinePass();
        // A count of 1 means the object has not been freed yet, which guards the read through
        // flag.
        if (scene.objectCount() == 1) observed = observed || *flag;
        scene.lateUpdatePass();
        scene.flush();
    }
    EXPECT_FALSE(observed);
    EXPECT_EQ(scene.objectCount(), 0u);
    EXPECT_EQ(scene.runningCoroutines(), 0u);
}

TEST_F(SceneTest, TemplatesBuildNestedObjectsAndResolvePaths) {
    Templates::add(Json::parse(R"({"name": "Leaf", "tag": "leaf",
        "components": [{"type": "Probe", "label": "leaf"}]})"),
                   "leaf.json");
    Templates::add(Json::parse(R"({"name": "Tree", "tag": "tree",
        "components": [{"type": "Probe", "label": "tree", "speed": 2.5, "target": "Branch/Top"}],
        "children": [{"name": "Branch", "position": [1, 2],
                      "children": [{"template": "Leaf", "name": "Top", "position": [0, 1]}]}]})"),
                   "tree.json");
    GameObject* tree = scene.instantiate("Tree", Vec3{10, 0, 0});
    ASSERT_NE(tree, nullptr);
    auto* probe = tree->getComponent<Probe>();
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    // Found by the name "Top" that the child entry gives, which overrides the template's own
    // "Leaf"; the tag still comes from the template.
    GameObject* top = tree->find("Branch/Top");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->tag(), "leaf");
    EXPECT_EQ(probe->target.get(), top) << "paths resolve once the whole instance exists";
    // Positions add up along the parents: 10 + 1 + 0 = 11 and 0 + 2 + 1 = 3.
    EXPECT_EQ(top->transform().position(), (Vec3{11, 3, 0}));
    // Children awake with their parents, fields loaded first.
    EXPECT_EQ(journal.front(), "tree:awake");
}

TEST_F(SceneTest, ContentErrorsNameTheFileObjectAndFieldAndKeepDefaults) {
    test::LogCapture log;
    // The error count is a running total, so only the difference is checked.
    int before = Content::errorCount();
    Templates::add(Json::parse(R"({"name": "Bad", "components": [
        {"type": "Probe", "speed": "fast"}, {"type": "NoSuchThing"}],
        "children": [{"template": "Missing"}]})"),
                   "bad.json");
    GameObject* bad = scene.instantiate("Bad", Vec3{});
    ASSERT_NE(bad, nullptr);
    EXPECT_FLOAT_EQ(bad->getComponent<Probe>()->speed, 1.0f);
    // One each for the speed given as text, the unknown component type and the missing child
    // template. None of them stops the rest of the object from being built.
    EXPECT_EQ(Content::errorCount() - before, 3);
    EXPECT_TRUE(log.has("bad.json: object 'Bad', field 'Probe.speed': expected a number, got \"fast\""));
    EXPECT_TRUE(log.has("component type 'NoSuchThing' is unknown"));
    EXPECT_TRUE(log.has("template 'Missing' not found"));
    // An unknown name at the top level yields null, unlike a missing child template, which still
    // leaves its parent usable.
    EXPECT_EQ(scene.instantiate("NotATemplate", Vec3{}), nullptr);
}

TEST_F(SceneTest, ReloadRebuildsEverythingButKeptObjects) {
    GameObject* kept = scene.createObject("Manager");
    kept->addComponent<Probe>()->label = "manager";
    scene.keepAcrossReloads(kept);
    ObjectHandle keptHandle = kept;
    // Uses the templates from the assets folder, so this test depends on the "demo" content having
    // a root named "Demo".
    Templates::loadDirectory(Assets::path("templates"));
    ASSERT_TRUE(scene.build("demo"));
    stepper.step(2);
    GameObject* demo = scene.findRoot("Demo");
    ASSERT_NE(demo, nullptr);
    ObjectHandle oldDemo = demo;
    // Only notes the wish: the load is still pending after a full step and takes place in
    // applyPendingLoad.
    scene.requestLoad("demo");
    stepper.step(1);
    EXPECT_TRUE(scene.applyPendingLoad());
    EXPECT_FALSE(oldDemo.isValid()) << "scene objects are rebuilt";
    EXPECT_NE(scene.findRoot("Demo"), nullptr);
    EXPECT_TRUE(keptHandle.isValid()) << "objects kept across reloads survive";
    // The first build counts as a load as well.
    EXPECT_EQ(scene.loadCount(), 2);
}

}  // namespace
}  // namespace zv
