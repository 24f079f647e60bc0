/*
 * Runs an Animator's state machine frame by frame and checks which state it is in, how far that
 * state has played and what happens to its parameters. The fixture registers two clips and the
 * controller in SQUARE with the static AnimationLibrary, then attaches an Animator that uses it.
 * Tests set parameters or triggers, step the scene, and compare the current state, or the list
 * visited, which a hook fills after each frame. Transitions are taken during a step, so a
 * parameter needs a frame to show its effect, while play changes state at once. Other tests build
 * small controllers of their own to try single conditions and malformed input.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/AnimationLibrary.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "support/LogCapture.h"
#include "support/SceneStepper.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using zv::AnimationLibrary;
using zv::Animator;
using zv::Json;

class AnimatorReceiver : public zv::Component {
    ZV_COMPONENT(AnimatorReceiver)
public:
    // The fixture uses it to count the "land" event of the jump clip, which shows that a state's
    // clip fires events like one played directly.
    void on(const std::string& op, std::function<void()> fn) { bindOperation(op, std::move(fn)); }
};

// Sets a parameter from its awake, before the Animator listed after it has woken.
class AnimatorTestRunner : public zv::Component {
    ZV_COMPONENT(AnimatorTestRunner)
public:
    // The parameter has to be kept through the Animator's own awake; were it reset there, the
    // object would stay in idle.
    void awake() override { gameObject().getComponent<Animator>()->setBool("running", true); }
};
// Templates create components by type name, which needs this registration.
ZV_REGISTER_COMPONENT(AnimatorTestRunner)

// The square's little machine: idle, a jump on a trigger, a run while a bool holds.
const char* SQUARE = R"({
    "parameters": [
      { "name": "jump", "type": "trigger" },
      { "name": "running", "type": "bool" },
      { "name": "lives", "type": "int", "default": 3 },
      { "name": "hit", "type": "trigger" }
    ],
    "states": [
      { "name": "idle", "clip": "idle" },
      { "name": "jump", "clip": "jump" },
      { "name": "run", "clip": "idle", "speed": 2, "loop": true },
      { "name": "hurt", "clip": "jump" }
    ],
    "defaultState": "idle",
    "transitions": [
      { "from": "idle", "to": "jump", "conditions": [ { "param": "jump", "mode": "if" } ] },
      { "from": "jump", "to": "idle", "hasExitTime": true },
      { "from": "idle", "to": "run", "conditions": [ { "param": "running", "mode": "if" } ] },
      { "from": "run", "to": "idle", "conditions": [ { "param": "running", "mode": "ifNot" } ], "exitTime": 0.5 },
      { "from": "any", "to": "hurt", "conditions": [ { "param": "hit", "mode": "if" } ] },
      { "from": "hurt", "to": "idle", "exitTime": 1 }
    ]
})";

// The two clips move different axes, idle x and jump y, so a test can see what a jump left behind
// while idle is playing.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        zv::Log::setConsoleLevel(zv::Log::Level::Off);
        AnimationLibrary::clear();
        AnimationLibrary::addClip("idle", Json::parse(R"({"duration": 1, "loop": true,
            "curves": [ { "property": "position.x", "keys": [ { "t": 0, "v": 0 }, { "t": 1, "v": 1 } ] } ]})"));
        AnimationLibrary::addClip("jump", Json::parse(R"({"duration": 0.5,
            "curves": [ { "property": "position.y", "keys": [ { "t": 0, "v": 0 }, { "t": 0.5, "v": 2 } ] } ],
            "events": [ { "t": 0.25, "call": "land" } ]})"));
        // Registered before setController below, which looks it up by this name.
        AnimationLibrary::addController("square", Json::parse(SQUARE));
        square = scene.createObject("Square");
        receiver = square->addComponent<AnimatorReceiver>();
        receiver->on("land", [this] { landings++; });
        animator = square->addComponent<Animator>();
        animator->setController("square");
        // visited gathers the states passed through, each once per stay.
        stepper.afterFrame = [this] {
            // Asks for empty first, because back on an empty vector is undefined. As it runs after
            // a frame, a state left within the first frame is not listed: with running set
            // beforehand the list begins with "run", not "idle".
            if (visited.empty() || visited.back() != animator->currentStateName())
                visited.push_back(animator->currentStateName());
        };
    }
    void TearDown() override {
        AnimationLibrary::clear();
        zv::Log::setConsoleLevel(zv::Log::Level::Warn);
    }

    zv::Scene scene;
    // Refers to scene and so must be declared after it.
    zv::test::SceneStepper stepper{scene};
    zv::GameObject* square = nullptr;
    AnimatorReceiver* receiver = nullptr;
    Animator* animator = nullptr;
    int landings = 0;
    std::vector<std::string> visited;
    zv::test::LogCapture logged;
};

TEST_F(AnimatorTest, ATriggerStartsItsStateAndStaysSetUntilATransitionConsumesIt) {
    stepper.step(1);
    EXPECT_TRUE(animator->isInState("idle"));
    animator->setTrigger("jump");
    // A trigger can be read like a bool for as long as it is waiting.
    EXPECT_TRUE(animator->getBool("jump"));
    stepper.step(1);
    EXPECT_TRUE(animator->isInState("jump"));
    EXPECT_FALSE(animator->getBool("jump"));  // consumed

    // Set during the jump, which has no use for it: it waits and starts the next jump from idle.
    animator->setTrigger("jump");
    // The jump's 0.5 s take 30 frames; the rest bring it back to idle and into the second jump.
    stepper.step(40);
    // idle between the two jumps shows that the machine finishes a frame there before the waiting
    // trigger takes it on.
    EXPECT_EQ(visited, (std::vector<std::string>{"idle", "jump", "idle", "jump"}));
    EXPECT_FALSE(animator->getBool("jump"));
    stepper.step(60);
    EXPECT_TRUE(animator->isInState("idle"));
    EXPECT_EQ(landings, 2);  // the clip's event, once per jump
    // idle animates only position.x, so nothing overwrites the y that the jump ended on.
    EXPECT_FLOAT_EQ(square->transform().localPosition().y, 2.0f);  // the jump's last pose holds

    animator->setTrigger("jump");
    // Withdrawn before a frame has run, so no transition gets to see it.
    animator->resetTrigger("jump");
    stepper.step(5);
    EXPECT_TRUE(animator->isInState("idle"));
}

TEST_F(AnimatorTest, ABoolConditionWithAnExitTimeWaitsUntilTheStateHasPlayedThatFar) {
    animator->setBool("running", true);
    stepper.step(1);
    ASSERT_TRUE(animator->isInState("run"));
    // The condition for leaving holds from now on; what keeps the machine in run is the
    // transition's exitTime of 0.5.
    animator->setBool("running", false);
    float lastInRun = 0;
    // The limit of 60 ends the loop if the state is never left. The time is read before each step
    // because after the change it would be idle's.
    for (int i = 0; i < 60 && animator->isInState("run"); i++) {
        lastInRun = animator->normalizedTime();
        stepper.step(1);
    }
    EXPECT_TRUE(animator->isInState("idle"));
    // run plays its 1 s clip at speed 2: half of it takes 15 frames.
    EXPECT_GE(lastInRun, 0.5f);
    // A frame moves run on by 2/60 of its clip, about 0.033. The bound, about 0.542, leaves room
    // for one such frame past 0.5 and some rounding, but not for two.
    EXPECT_LT(lastInRun, 0.5f + 2.5f / 60);
    EXPECT_EQ(visited, (std::vector<std::string>{"run", "idle"}));
}

TEST_F(AnimatorTest, ConditionsCompareTheirParameterByMode) {
    // Each row gives p one type and one condition, and says whether the machine must then move
    // from a to b. A trigger nobody sets stays off, and "less" is strict: 2 is not less than 2.
    struct Case {
        const char* type;
        const char* mode;
        float value;
        std::function<void(Animator&)> set;
        bool taken;
    } cases[] = {
        {"bool", "if", 0, [](Animator& a) { a.setBool("p", true); }, true},
        {"bool", "if", 0, [](Animator& a) { a.setBool("p", false); }, false},
        {"bool", "ifNot", 0, [](Animator& a) { a.setBool("p", false); }, true},
        {"bool", "ifNot", 0, [](Animator& a) { a.setBool("p", true); }, false},
        {"trigger", "if", 0, [](Animator& a) { a.setTrigger("p"); }, true},
        {"trigger", "if", 0, [](Animator&) {}, false},
        {"int", "equals", 2, [](Animator& a) { a.setInteger("p", 2); }, true},
        {"int", "equals", 2, [](Animator& a) { a.setInteger("p", 3); }, false},
        {"int", "notEquals", 2, [](Animator& a) { a.setInteger("p", 3); }, true},
        {"int", "greater", 2, [](Animator& a) { a.setInteger("p", 3); }, true},
        {"int", "less", 2, [](Animator& a) { a.setInteger("p", 2); }, false},
        {"float", "greater", 0.5f, [](Animator& a) { a.setFloat("p", 0.75f); }, true},
        {"float", "less", 0.5f, [](Animator& a) { a.setFloat("p", 0.75f); }, false},
        {"float", "less", 0.5f, [](Animator& a) { a.setFloat("p", 0.25f); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.mode + " " + std::to_string(c.value));
        Json condition = {{"param", "p"}, {"mode", c.mode}};
        // int and float conditions get a number of the matching kind; bool and trigger conditions
        // get no value field at all.
        if (std::string(c.type) == "int") condition["value"] = static_cast<int>(c.value);
        else if (std::string(c.type) == "float") condition["value"] = c.value;
        // The states have no clip and no defaultState is named; the machine starts in the first
        // one, a, as the rows that are taken need.
        Json j = {{"parameters", {{{"name", "p"}, {"type", c.type}}}},
                  {"states", {{{"name", "a"}}, {{"name", "b"}}}},
                  {"transitions", {{{"from", "a"}, {"to", "b"}, {"conditions", {condition}}}}}};
        animator->setController(AnimationLibrary::addController("modes", j));
        // A refused controller has no states, and the rows that expect no transition would then
        // pass for the wrong reason.
        ASSERT_FALSE(animator->controller()->states().empty());
        // Only after setController: p belongs to the new controller, and the square's has no such
        // parameter.
        c.set(*animator);
        stepper.step(1);
        EXPECT_EQ(animator->isInState("b"), c.taken);
    }
}

TEST_F(AnimatorTest, AnyStateTransitionsAndPlayJumpAtOnce) {
    animator->setBool("running", true);
    stepper.step(2);
    // The transition to hurt is from "any", so it applies in run although run has none of its own
    // for hit.
    animator->setTrigger("hit");
    stepper.step(1);
    EXPECT_TRUE(animator->isInState("hurt"));
    stepper.step(40);
    // hurt plays the 0.5 s jump clip to its end, which takes 30 of the 40 frames, and goes to
    // idle. running is still true, so idle leads straight on to run.
    EXPECT_EQ(visited, (std::vector<std::string>{"run", "hurt", "idle", "run"}));

    EXPECT_TRUE(animator->play("jump"));
    // No frame has been stepped since play, so the state, its time and its first pose must be in
    // place already.
    EXPECT_TRUE(animator->isInState("jump"));
    EXPECT_EQ(animator->normalizedTime(), 0.0f);
    EXPECT_FLOAT_EQ(square->transform().localPosition().y, 0.0f);  // its first pose, now
    // 15 frames are 0.25 s, half of the 0.5 s clip; normalizedTime counts in clip lengths, not
    // seconds.
    stepper.step(15);
    EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4);

    // An unknown state is refused and jump goes on; two tries give one warning.
    EXPECT_FALSE(animator->play("fly"));
    EXPECT_FALSE(animator->play("fly"));
    EXPECT_TRUE(animator->isInState("jump"));
    EXPECT_EQ(logged.count("'fly'"), 1);
}

TEST_F(AnimatorTest, UnknownParametersWarnOnceAndAreIgnored) {
    // Three writes here and two reads below use the unknown name, yet one warning covers them.
    // Reads answer false and 0.
    for (int i = 0; i < 3; i++) animator->setBool("flying", true);
    EXPECT_FALSE(animator->getBool("flying"));
    EXPECT_EQ(animator->getFloat("flying"), 0.0f);
    EXPECT_EQ(logged.count("'flying'"), 1);
    // running is a bool, so the float is dropped instead of being turned into true, and the
    // warning names the parameter.
    animator->setFloat("running", 1.0f);  // the wrong kind
    EXPECT_FALSE(animator->getBool("running"));
    EXPECT_EQ(logged.count("'running'"), 1);
    EXPECT_EQ(animator->getInteger("lives"), 3);  // its default
    // Had one of the ignored writes got through to running, the machine would now be in run.
    stepper.step(2);
    EXPECT_TRUE(animator->isInState("idle"));
}

TEST_F(AnimatorTest, ADisabledAnimatorPausesAndAReactivatedObjectStartsOver) {
    animator->setBool("running", true);
    stepper.step(10);
    // Compared exactly further down: while the component is disabled its time must not move at
    // all.
    float before = animator->normalizedTime();
    animator->setEnabled(false);
    stepper.step(30);
    EXPECT_EQ(animator->normalizedTime(), before);
    animator->setEnabled(true);
    stepper.step(1);
    EXPECT_TRUE(animator->isInState("run"));
    // Still in run and further along, so enabling carries on from where it stopped.
    EXPECT_GT(animator->normalizedTime(), before);

    square->setActive(false);
    square->setActive(true);
    // Checked before a frame is stepped. Both the state and the parameters go back to their
    // defaults; if running had stayed true, the machine would soon be in run again.
    EXPECT_TRUE(animator->isInState("idle"));
    EXPECT_FALSE(animator->getBool("running"));
}

TEST_F(AnimatorTest, TemplatesNameTheControllerAndTheSpeedAndItsParametersWorkBeforeItWakes) {
    // speed here belongs to the Animator and applies to whatever state it plays, unlike the speed
    // of the run state in the controller.
    zv::Templates::add(Json::parse(R"({"name": "Hopper",
        "components": [ { "type": "Animator", "controller": "square", "speed": 2 } ]})"), "hopper.json");
    // The order of the components matters: the runner must wake before the Animator to test a
    // parameter set that early.
    zv::Templates::add(Json::parse(R"({"name": "Runner",
        "components": [ { "type": "AnimatorTestRunner" }, { "type": "Animator", "controller": "square" } ]})"),
                       "runner.json");
    auto* runner = scene.instantiate("Runner", {});
    ASSERT_NE(runner, nullptr);
    auto* hopper = scene.instantiate("Hopper", {});
    ASSERT_NE(hopper, nullptr);
    auto* a = hopper->getComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isInState("idle"));
    EXPECT_EQ(a->speed, 2.0f);
    stepper.step(15);
    // 15 frames at speed 2 are 0.5 s of the 1 s idle clip.
    EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-4);
    EXPECT_TRUE(runner->getComponent<Animator>()->isInState("run"));
    zv::Templates::clear();
}

TEST_F(AnimatorTest, AMalformedControllerIsAContentErrorNamingTheFieldAndRunsNothing) {
    // Valid fragments shared by the cases below, so that each case adds a single mistake to an
    // otherwise good controller.
    const char* states = R"("states": [ { "name": "a" }, { "name": "b" } ])";
    const char* params = R"("parameters": [ { "name": "go", "type": "trigger" }, { "name": "n", "type": "int" } ])";
    // field is the quoted path the message must contain. A transition with neither conditions nor
    // an exit time is refused, as are "ifNot" on a trigger and "greater" without a value. An int's
    // default must be whole, so 0.5 is an error and is not rounded.
    struct Case {
        std::string json;
        const char* field;
    } cases[] = {
        {R"({"states": {}})", "'states'"},
        {R"({"parameters": [ { "name": "p", "type": "text" } ]})", "'parameters[0].type'"},
        {R"({"parameters": [ { "name": "p", "type": "int", "default": 0.5 } ]})", "'parameters[0].default'"},
        {std::string("{") + states + R"(, "defaultState": "c"})", "'defaultState'"},
        {std::string("{") + states + R"(, "transitions": [ { "from": "a", "to": "c", "exitTime": 1 } ]})",
         "'transitions[0].to'"},
        {std::string("{") + states + R"(, "transitions": [ { "from": "a", "to": "b" } ]})", "'transitions[0].conditions'"},
        {std::string("{") + states + "," + params +
             R"(, "transitions": [ { "from": "a", "to": "b", "conditions": [ { "param": "gone", "mode": "if" } ] } ]})",
         "'transitions[0].conditions[0].param'"},
        {std::string("{") + states + "," + params +
             R"(, "transitions": [ { "from": "a", "to": "b", "conditions": [ { "param": "go", "mode": "ifNot" } ] } ]})",
         "'transitions[0].conditions[0].mode'"},
        {std::string("{") + states + "," + params +
             R"(, "transitions": [ { "from": "a", "to": "b", "conditions": [ { "param": "n", "mode": "greater" } ] } ]})",
         "'transitions[0].conditions[0].value'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Drops the messages of the case before, as the counts below must cover this one alone.
        logged.clear();
        int errors = zv::Content::errorCount();
        auto controller = AnimationLibrary::addController("bad", Json::parse(c.json));
        EXPECT_GE(zv::Content::errorCount(), errors + 1);
        // Equal counts mean that each message logged names the controller.
        EXPECT_EQ(logged.count("animator controller 'bad'"), static_cast<int>(logged.size()));
        EXPECT_EQ(logged.count(c.field), 1);
        EXPECT_TRUE(controller->states().empty());
        animator->setController(controller);
        // With no states there is nothing to enter; the frame must still pass, leaving the state
        // name empty.
        stepper.step(1);
        EXPECT_EQ(animator->currentStateName(), "");
    }
}

}  // namespace
