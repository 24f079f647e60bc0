/*
 * Checks contact callbacks, body movement, queries and field reading of the 2D physics built on
 * Box2D. Sim drives a scene and a world together in a fixed order, and its box() makes tagged
 * objects with a Recorder that stores the contacts they receive. A test moves or switches objects,
 * runs some steps and then counts what was recorded or asks the world what lies where. Nothing
 * passes the world to the scene, as PhysicsWorld::active() names the current one, so tests that
 * loop over cases build a fresh Sim for each.
 */
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Contact.h"
#include "platform/scene/FieldReader.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace zv;

namespace {

// Writes down every contact its object receives.
class Recorder : public Component {
    ZV_COMPONENT(Recorder)

public:
    // A copy of the contact's values, readable after the callback has returned. The tag is held as
    // text so that it can be compared even if the other object is gone; the two pointers are good
    // only while their objects live.
    struct Entry {
        std::string otherTag;
        Collider2D* thisCollider;
        Rigidbody2D* otherRigidbody;
        Vec2 normal;
        Vec2 relativeVelocity;
    };
    std::vector<Entry> triggers, collisions;
    // Optional action for tests that change the scene from inside a callback. It runs after the
    // entry is stored, so the contact is counted whatever the action does.
    std::function<void(const Contact&)> then;

    void onTriggerEnter(const Contact& c) override { note(triggers, c); }
    void onCollisionEnter(const Contact& c) override { note(collisions, c); }

private:
    void note(std::vector<Entry>& into, const Contact& c) {
        // On failure this leaves note() only, so nothing is stored and the test goes on, marked as
        // failed.
        ASSERT_NE(c.other, nullptr);
        into.push_back({c.other->tag(), c.thisCollider, c.otherRigidbody, c.normal, c.relativeVelocity});
        if (then) then(c);
    }
};

// The object must have a Recorder, as the result is dereferenced unchecked.
Recorder& rec(GameObject* o) { return *o->getComponent<Recorder>(); }
size_t triggers(GameObject* o) { return rec(o).triggers.size(); }

// A scene and a physics world driven the way the engine drives them, one fixed step per frame.
struct Sim {
    // Time is static, so each Sim starts it afresh rather than going on from the last test.
    Sim() { Time::reset(); }

    void run(int steps) {
        for (int i = 0; i < steps; i++) {
            // The frame lasts exactly one fixed step, so n calls simulate n * FIXED_STEP seconds.
            Time::beginFrame(Time::FIXED_STEP);
            scene.flush();
            scene.startPass();
            Time::beginFixedStep();
            // Runs before the physics step so that what components ask of their bodies takes
            // effect in this step. The update passes come later and see the moved transforms.
            scene.fixedUpdatePass();
            physics.step(Time::fixedDeltaTime());
            // Contact callbacks may have destroyed or deactivated objects, so the scene is flushed
            // before the update passes run.
            scene.flush();
            Time::endFixedStep();
            scene.updatePass();
            scene.lateUpdatePass();
            scene.flush();
        }
    }

    // A box tagged with its name; with a Rigidbody2D of the given type (without gravity) if any.
    GameObject* box(const std::string& name, Vec2 at, Vec2 size, std::optional<BodyType> body = {},
                    bool trigger = false, GameObject* parent = nullptr) {
        GameObject* o = scene.createObject(name, parent);
        o->setTag(name);
        // A world position, also for a child: a sensor made at -10 under a parent at -10 is at
        // -10, not -20.
        o->transform().setPosition(at);
        // The body is added before the collider, which can then attach to it at once. Without a
        // body here, the collider joins the Rigidbody2D of a parent if there is one, and is static
        // otherwise.
        if (body) {
            auto* rb = o->addComponent<Rigidbody2D>();
            rb->setBodyType(*body);
            rb->setGravityScale(0.0f);
        }
        auto* c = o->addComponent<BoxCollider2D>();
        c->setSize(size);
        c->setIsTrigger(trigger);
        o->addComponent<Recorder>();
        return o;
    }

    // Members are destroyed in reverse order, so the world goes first and the scene's components
    // outlive it. They have to cope with that, which the last test checks on its own.
    Scene scene;
    PhysicsWorld physics;
};

}  // namespace

TEST(PhysicsTest, TriggerIsReportedOnceToBothSidesAndToTheRigidbodysObject) {
    Sim sim;
    GameObject* player = sim.scene.createObject("Player");
    player->setTag("player");
    player->transform().setPosition(Vec2{-10, 0});
    auto* rb = player->addComponent<Rigidbody2D>();
    rb->setBodyType(BodyType::Kinematic);
    player->addComponent<Recorder>();
    // The sensor has no body of its own and belongs to the player's, which is why the player hears
    // of its contacts too.
    GameObject* sensor = sim.box("sensor", {-10, 0}, {1, 1}, {}, true, player);
    GameObject* wall = sim.box("wall", {0, 0}, {1, 4});
    sim.run(3);
    EXPECT_EQ(triggers(player) + triggers(sensor) + triggers(wall), 0u);

    // The child moves along, into the wall that spans y from -2 to 2. It stays there for five
    // steps but must be reported once, not once per step.
    player->transform().setPosition(Vec2{0, 1});
    sim.run(5);
    ASSERT_EQ(triggers(player), 1u);
    ASSERT_EQ(triggers(sensor), 1u);
    ASSERT_EQ(triggers(wall), 1u);
    EXPECT_EQ(rec(player).triggers[0].otherTag, "wall");
    // The player has no collider, so its entry names the sensor's.
    EXPECT_EQ(rec(player).triggers[0].thisCollider, sensor->getComponent<BoxCollider2D>());
    EXPECT_EQ(rec(sensor).triggers[0].otherTag, "wall");
    // The wall gets the object that holds the collider as the other side, and the player's body
    // separately.
    EXPECT_EQ(rec(wall).triggers[0].otherTag, "sensor");
    EXPECT_EQ(rec(wall).triggers[0].otherRigidbody, rb);
    EXPECT_TRUE(rec(wall).collisions.empty());

    // Reported again only after leaving and coming back.
    player->transform().setPosition(Vec2{-10, 0});
    // The steps spent apart let the contact end; without them the return would not count as a new
    // one.
    sim.run(2);
    player->transform().setPosition(Vec2{0, -1});
    sim.run(2);
    EXPECT_EQ(triggers(sensor), 2u);
    EXPECT_EQ(triggers(wall), 2u);
}

TEST(PhysicsTest, GravityScaleSetsTheFall) {
    for (float scale : {8.0f, 1.0f, 0.0f}) {
        Sim sim;
        GameObject* o = sim.box("faller", {0, 0}, {1, 1}, BodyType::Dynamic);
        o->getComponent<Rigidbody2D>()->setGravityScale(scale);
        sim.run(50);
        float t = 50 * Time::FIXED_STEP;
        float expected = 0.5f * -9.81f * scale * t * t;
        // A stepwise fall differs a little from the exact parabola: moving by each new velocity
        // gives 51/50 of it after 50 steps, 2 percent too far, hence the 3 percent. The constant
        // leaves room for rounding when the scale is 0.
        EXPECT_NEAR(o->transform().position().y, expected, 0.03f * std::abs(expected) + 1e-4f) << "scale " << scale;
        EXPECT_FLOAT_EQ(o->transform().position().x, 0.0f);
        EXPECT_NEAR(o->getComponent<Rigidbody2D>()->velocity().y, -9.81f * scale * t, 0.01f * scale + 1e-4f);
    }
}

TEST(PhysicsTest, ColliderSwitchedOffReportsNothingUntilSwitchedBackOn) {
    Sim sim;
    // Both boxes share the same spot from the start and nothing moves, so only the switch decides
    // whether there is a contact.
    GameObject* mover = sim.box("mover", {0, 0}, {1, 1}, BodyType::Kinematic, true);
    GameObject* wall = sim.box("wall", {0, 0}, {1, 4});
    auto* collider = mover->getComponent<BoxCollider2D>();
    collider->setEnabled(false);
    sim.run(5);
    EXPECT_EQ(triggers(mover) + triggers(wall), 0u);
    EXPECT_TRUE(sim.physics.overlapPoint({0, 0}).size() == 1);  // only the wall

    collider->setEnabled(true);
    sim.run(3);
    EXPECT_EQ(triggers(mover), 1u);
    EXPECT_EQ(triggers(wall), 1u);

    // Off and on again between two steps still ends the contact: it begins anew.
    collider->setEnabled(false);
    collider->setEnabled(true);
    sim.run(1);
    EXPECT_EQ(triggers(mover), 2u);
    // The old pair was ended and not left beside the new one.
    EXPECT_EQ(sim.physics.touchingTriggerPairs(), 1u);
}

// Box2D alone misses every one of these trigger contacts.
TEST(PhysicsTest, TriggersFireWhateverMovesThem) {
    // setup fills in a and b through its references. eachStep, which may be empty, runs before
    // each step, and both sides must count the same expected number.
    struct Case {
        const char* name;
        std::function<void(Sim&, GameObject*& a, GameObject*& b)> setup;
        std::function<void(GameObject* a)> eachStep;
        size_t expected;
    };
    auto moveBy = [](float dx) {
        // dx is captured by value because the lambda runs long after moveBy() has returned.
        return [dx](GameObject* a) {
            auto* rb = a->getComponent<Rigidbody2D>();
            rb->movePosition(rb->position() + Vec2{dx, 0});
        };
    };
    const Case cases[] = {
        {"kinematic trigger, static collider",
         [](Sim& s, GameObject*& a, GameObject*& b) {
             // The boxes overlap by half a unit from the start and neither moves, so the contact
             // must be found without any motion.
             a = s.box("a", {0, 0}, {1, 1}, BodyType::Kinematic, true);
             b = s.box("b", {0.5f, 0}, {1, 1});
         },
         {}, 1},
        {"kinematic trigger, kinematic collider",
         [](Sim& s, GameObject*& a, GameObject*& b) {
             a = s.box("a", {0, 0}, {1, 1}, BodyType::Kinematic, true);
             b = s.box("b", {0.5f, 0}, {1, 1}, BodyType::Kinematic);
         },
         {}, 1},
        {"static body's trigger, collider without a body",
         [](Sim& s, GameObject*& a, GameObject*& b) {
             a = s.box("a", {0, 0}, {1, 1}, BodyType::Static, true);
             b = s.box("b", {0.5f, 0}, {1, 1});
         },
         {}, 1},
        {"no Rigidbody2D on either side: nothing",
         [](Sim& s, GameObject*& a, GameObject*& b) {
             // The boxes overlap just as in the cases above; only the missing Rigidbody2D makes
             // the expected count 0.
             a = s.box("a", {0, 0}, {1, 1}, {}, true);
             b = s.box("b", {0.5f, 0}, {1, 1});
         },
         {}, 0},
        {"fast small trigger through a thin wall, by movePosition",
         [](Sim& s, GameObject*& a, GameObject*& b) {
             // One step takes the box from x = -5 to 5, across a wall 0.1 wide at 0. It touches
             // the wall at neither end, so only a check along the path can find the contact.
             a = s.box("a", {-5, 0}, {0.2f, 0.2f}, BodyType::Kinematic, true);
             b = s.box("b", {0, 0}, {0.1f, 4});
         },
         moveBy(10), 1},
        {"fast small trigger through a thin wall, by velocity",
         [](Sim& s, GameObject*& a, GameObject*& b) {
             a = s.box("a", {-5, 0}, {0.2f, 0.2f}, BodyType::Kinematic, true);
             // 10 / FIXED_STEP units a second are 10 units a step, the same path as in the case
             // before.
             a->getComponent<Rigidbody2D>()->setVelocity({10 / Time::FIXED_STEP, 0});
             b = s.box("b", {0, 0}, {0.1f, 4});
         },
         {}, 1},
        {"fast small body through a thin trigger",
         [](Sim& s, GameObject*& a, GameObject*& b) {
             // The roles are swapped: the moving box is solid and the thin one is the trigger.
             a = s.box("a", {-5, 0}, {0.2f, 0.2f}, BodyType::Kinematic);
             b = s.box("b", {0, 0}, {0.1f, 4}, {}, true);
         },
         moveBy(10), 1},
    };
    for (const Case& c : cases) {
        Sim sim;
        GameObject *a = nullptr, *b = nullptr;
        c.setup(sim, a, b);
        // Three steps show that a lasting overlap is not reported again, and that a box that has
        // passed through stays at one report as it moves on to 15 and 25.
        for (int i = 0; i < 3; i++) {
            // Calling an empty std::function throws, so cases without a movement skip it.
            if (c.eachStep) c.eachStep(a);
            sim.run(1);
        }
        EXPECT_EQ(triggers(a), c.expected) << c.name;
        EXPECT_EQ(triggers(b), c.expected) << c.name;
    }
}

TEST(PhysicsTest, KinematicBodyReachesMovesAtAnySpeed) {
    Sim sim;
    GameObject* o = sim.box("o", {0, 0}, {1, 1}, BodyType::Kinematic);
    auto* rb = o->getComponent<Rigidbody2D>();
    rb->setVelocity({10 / Time::FIXED_STEP, 0});
    sim.run(1);
    EXPECT_NEAR(o->transform().position().x, 10.0f, 1e-3f);
    rb->setVelocity({0, 1});
    // The move wins over the velocity for this step: the body lands exactly on the target, without
    // the velocity's share added. The velocity itself is kept and is read back unchanged below.
    rb->movePosition({-20, 4});
    sim.run(1);
    EXPECT_EQ(o->transform().position().xy(), (Vec2{-20, 4}));
    EXPECT_EQ(rb->velocity(), (Vec2{0, 1}));
}

TEST(PhysicsTest, SleepingBodyMovedThroughItsTransformIsReported) {
    for (bool trigger : {true, false}) {
        Sim sim;
        GameObject* a = sim.box("a", {-10, 0}, {1, 1}, BodyType::Dynamic, trigger);
        GameObject* b = sim.box("b", {0, 0}, {1, 1});
        // 40 steps of 0.02 s are 0.8 s, more than the half second Box2D needs to let a still body
        // sleep. There is no gravity here to keep it moving.
        sim.run(40);
        ASSERT_TRUE(a->getComponent<Rigidbody2D>()->isSleeping());
        // Puts the box onto b. Nothing else wakes the body, so the transform change alone must
        // bring about the contact.
        a->transform().setPosition(Vec2{0.5f, 0.2f});
        sim.run(2);
        // Trigger and solid pairs arrive through different callbacks, so the list to look in
        // depends on the case.
        auto& got = trigger ? rec(b).triggers : rec(b).collisions;
        ASSERT_EQ(got.size(), 1u) << (trigger ? "trigger" : "solid");
        EXPECT_EQ(got[0].otherTag, "a");
        EXPECT_EQ((trigger ? rec(a).triggers : rec(a).collisions).size(), 1u);
    }
}

// Whatever the first callback does to the second victim, the second delivery never reaches it.
TEST(PhysicsTest, ObjectRemovedOrSwitchedOffByACallbackIsNotReachedAfterwards) {
    enum class Act { Destroy, Deactivate, SwitchOff };
    for (Act act : {Act::Destroy, Act::Deactivate, Act::SwitchOff}) {
        Sim sim;
        // The trigger spans x from -1 to 1 and covers both victims, so both contacts begin in the
        // same step and one is still waiting while the other is delivered.
        GameObject* t = sim.box("t", {0, 0}, {2, 2}, BodyType::Kinematic, true);
        GameObject* v1 = sim.box("v1", {-0.5f, 0}, {1, 1});
        GameObject* v2 = sim.box("v2", {0.5f, 0}, {1, 1});
        int victimCalls = 0;
        // Each victim's callback acts on the other one, so the test holds whichever contact is
        // delivered first.
        for (auto [self, victim] : {std::pair{v1, v2}, std::pair{v2, v1}}) {
            // A handle, not a pointer, as the other object may have been destroyed by the time the
            // callback runs; get() then gives null.
            ObjectHandle h = victim->handle();
            Scene* scene = &sim.scene;
            rec(self).then = [h, act, scene, &victimCalls](const Contact&) {
                victimCalls++;
                GameObject* v = h.get();
                if (!v) return;
                if (act == Act::Destroy) scene->destroy(v);
                else if (act == Act::Deactivate) v->setActive(false);
                else v->getComponent<BoxCollider2D>()->setEnabled(false);
            };
        }
        sim.run(3);
        // The trigger's side of the second contact is dropped as well, so it counts one contact,
        // not two.
        EXPECT_EQ(triggers(t), 1u) << int(act);
        EXPECT_EQ(victimCalls, 1) << int(act);
    }
    // A child's callback that removes or switches off the child: its Rigidbody2D's object is not reached.
    for (Act act : {Act::Destroy, Act::Deactivate, Act::SwitchOff}) {
        Sim sim;
        GameObject* holder = sim.scene.createObject("holder");
        holder->addComponent<Rigidbody2D>()->setBodyType(BodyType::Kinematic);
        holder->addComponent<Recorder>();
        // The child has the collider and the holder the body, so a contact would normally be
        // reported to both.
        GameObject* child = sim.box("child", {0, 0}, {1, 1}, {}, true, holder);
        sim.box("wall", {0, 0}, {1, 4});
        int childCalls = 0;
        Scene* scene = &sim.scene;
        rec(child).then = [child, act, scene, &childCalls](const Contact&) {
            childCalls++;
            if (act == Act::Destroy) scene->destroy(child);
            else if (act == Act::Deactivate) child->setActive(false);
            else child->getComponent<BoxCollider2D>()->setEnabled(false);
        };
        sim.run(2);
        EXPECT_EQ(childCalls, 1) << int(act);
        // The child is told first. Once its callback has taken it out of play, the contact is not
        // passed on to the holder.
        EXPECT_EQ(triggers(holder), 0u) << int(act);
    }
}

TEST(PhysicsTest, InactiveObjectHasNoContacts) {
    Sim sim;
    GameObject* parent = sim.scene.createObject("Holder");
    GameObject* mover = sim.box("mover", {0, 0}, {1, 1}, BodyType::Kinematic, true, parent);
    GameObject* wall = sim.box("wall", {0, 0}, {1, 4});
    // Switching off the parent takes the child's body and collider out of the world too, though
    // the child itself was not touched.
    parent->setActive(false);
    sim.run(3);
    EXPECT_EQ(triggers(mover) + triggers(wall), 0u);
    // Only the wall is left to be found.
    EXPECT_EQ(sim.physics.overlapPoint({0, 0}).size(), 1u);

    parent->setActive(true);
    sim.run(2);
    EXPECT_EQ(triggers(mover), 1u);
    EXPECT_EQ(triggers(wall), 1u);

    // Deactivating ends the contact: back on, it begins again.
    mover->setActive(false);
    // This step runs while the mover is off.
    sim.run(1);
    mover->setActive(true);
    sim.run(1);
    EXPECT_EQ(triggers(wall), 2u);
}

// Far from the origin too, where a shape on a child must not look moved (and be rebuilt) every step.
TEST(PhysicsTest, SolidBoxesReportCollisionEnterOnce) {
    for (float base : {0.0f, 1000.0f}) {
        Sim sim;
        GameObject* ground = sim.box("ground", {base, base}, {10, 1});
        // The brick has a body with default gravity but no collider; the child made below gives it
        // its shape, off centre by 0.5.
        GameObject* brick = sim.scene.createObject("brick");
        brick->transform().setPosition(Vec2{base, base + 3});
        brick->addComponent<Rigidbody2D>();
        GameObject* shape = sim.box("shape", {base + 0.5f, base + 3}, {5.4f, 1.6f}, {}, false, brick);
        // 150 steps are 3 s. The shape's underside starts at base + 2.2 and the ground's top is at
        // base + 0.5, so it falls 1.7 units in about 0.6 s and has the rest of the time to settle
        // and sleep.
        sim.run(150);
        ASSERT_EQ(rec(shape).collisions.size(), 1u) << base;
        ASSERT_EQ(rec(ground).collisions.size(), 1u) << base;
        EXPECT_TRUE(rec(shape).triggers.empty());
        EXPECT_EQ(rec(shape).collisions[0].otherTag, "ground");
        EXPECT_EQ(rec(ground).collisions[0].otherTag, "shape");
        // The normal points from the other collider towards the receiver: up for the shape, down
        // for the ground.
        EXPECT_NEAR(rec(shape).collisions[0].normal.y, 1.0f, 1e-3f);
        EXPECT_NEAR(rec(ground).collisions[0].normal.y, -1.0f, 1e-3f);
        // A fall of 1.7 units ends at about 5.8 units a second, so the limit only makes sure that
        // the speed was taken before the impact stopped the body.
        EXPECT_LT(rec(shape).collisions[0].relativeVelocity.y, -1.0f);
        // Resting on the ground, the transforms following the body.
        EXPECT_NEAR(shape->transform().position().y, base + 0.5f + 0.8f, 0.05f);
        EXPECT_TRUE(brick->getComponent<Rigidbody2D>()->isSleeping());
    }
}

TEST(PhysicsTest, CompoundBodyCarriesItsChildrenAndFollowsTransforms) {
    Sim sim;
    // The collider comes first, so it starts static and moves onto the body added after it.
    GameObject* square = sim.scene.createObject("Square");
    square->addComponent<BoxCollider2D>()->setSize({2.2f, 2.2f});
    EXPECT_EQ(sim.physics.bodyCount(), 1);
    // The count stays at 1 below, so the static body the collider started on is not left behind.
    square->addComponent<Rigidbody2D>()->setGravityScale(0.0f);
    GameObject* arm = sim.scene.createObject("Arm", square);
    arm->transform().setLocalPosition({3, 0, 0});
    arm->addComponent<BoxCollider2D>();
    EXPECT_EQ(sim.physics.bodyCount(), 1);
    EXPECT_EQ(arm->getComponent<BoxCollider2D>()->attachedRigidbody(), square->getComponent<Rigidbody2D>());

    square->transform().setPosition(Vec2{10, 0});
    square->transform().setRotation(90);
    // Turning the square by 90 degrees swings the arm's offset of 3 from the x axis to the y axis,
    // from (13, 0) to (10, 3). No step has run: the query itself picks up the new transforms.
    EXPECT_EQ(sim.physics.overlapPoint({10, 3}).size(), 1u);  // the arm, turned to point up
    EXPECT_TRUE(sim.physics.overlapPoint({13, 0}).empty());

    arm->transform().setLocalScale({1, 4});  // scale applies to the size: 1 x 4 along the arm
    // The arm's local y axis now lies along the world's x, so its length of 4 covers x from 8 to
    // 12. Unscaled it would end at 10.5.
    EXPECT_EQ(sim.physics.overlapPoint({11.8f, 3}).size(), 1u);

    square->getComponent<Rigidbody2D>()->setVelocity({5, 0});
    sim.run(10);
    // 5 units a second for 10 steps of 0.02 s add 1 to the start at 10.
    EXPECT_NEAR(square->transform().position().x, 11.0f, 1e-3f);
    EXPECT_NEAR(arm->transform().position().y, 3.0f, 1e-3f);
}

TEST(PhysicsTest, TemplateFieldsAreReadAndBadOnesReported) {
    // The second template is wrong on purpose, so its errors are kept off the console until the
    // level is set back at the end.
    Log::setConsoleLevel(Log::Level::Off);
    Sim sim;
    const Template* good = Templates::add(Json::parse(R"({"name": "PhysicsTestBox", "scale": [2, 2], "components": [
        {"type": "Rigidbody2D", "bodyType": "kinematic", "gravityScale": 2, "mass": 3, "linearDrag": 0.5,
         "fixedRotation": true, "simulated": true},
        {"type": "BoxCollider2D", "size": [2, 1], "offset": [1, 0], "isTrigger": true}]})"),
                                          "physics-test.json");
    GameObject* o = sim.scene.instantiate(*good, {10, 0, 0});
    auto* rb = o->getComponent<Rigidbody2D>();
    EXPECT_EQ(rb->bodyType(), BodyType::Kinematic);
    EXPECT_EQ(rb->gravityScale(), 2.0f);
    EXPECT_EQ(rb->mass(), 3.0f);
    EXPECT_TRUE(rb->fixedRotation());
    EXPECT_TRUE(o->getComponent<BoxCollider2D>()->isTrigger());
    // Local box x 0..2, y -0.5..0.5, scaled by 2, at x = 10.
    EXPECT_EQ(sim.physics.overlapPoint({13.9f, 0.9f}).size(), 1u);
    EXPECT_TRUE(sim.physics.overlapPoint({14.1f, 0}).empty());
    EXPECT_TRUE(sim.physics.overlapPoint({9.9f, 0}).empty());
    // With false as the second argument triggers are left out, and this box is one.
    EXPECT_TRUE(sim.physics.overlapPoint({12, 0}, false).empty());

    int errors = Content::errorCount();
    const Template* bad = Templates::add(Json::parse(R"({"name": "PhysicsTestBad", "components": [
        {"type": "Rigidbody2D", "bodyType": "floaty", "mass": -1, "fixedRotation": 1},
        {"type": "BoxCollider2D", "size": [0, 1], "isTrigger": "yes", "enabled": "no"}]})"),
                                         "physics-test.json");
    GameObject* b = sim.scene.instantiate(*bad, {0, 0, 0});
    // Three bad fields on each component: bodyType, mass and fixedRotation, then size, isTrigger
    // and enabled. Each is counted on its own, and one bad field does not stop the next from being
    // read.
    EXPECT_EQ(Content::errorCount() - errors, 6);
    EXPECT_EQ(b->getComponent<Rigidbody2D>()->bodyType(), BodyType::Dynamic);
    EXPECT_EQ(b->getComponent<Rigidbody2D>()->mass(), 1.0f);
    EXPECT_EQ(b->getComponent<BoxCollider2D>()->size(), (Vec2{1, 1}));
    // Found only if the box kept its default size of 1 x 1, which reaches to 0.5, and stayed
    // enabled.
    EXPECT_EQ(sim.physics.overlapPoint({0.4f, 0.4f}).size(), 1u);
    Log::setConsoleLevel(Log::Level::Warn);
}

TEST(PhysicsTest, QueriesFindCollidersAndTheNearestRayHit) {
    Sim sim;
    sim.box("zone", {3, 0}, {1, 1}, {}, true);
    GameObject* near = sim.box("near", {5, 0}, {1, 1});
    sim.box("far", {8, 0}, {1, 1});

    // The direction need not have length 1: with {2, 0} the distance still comes out as 4.5 world
    // units, up to the left edge of "near". The false skips the trigger zone in front of it.
    RaycastHit hit = sim.physics.raycast({0, 0}, {2, 0}, 20, false);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject().name(), "near");
    EXPECT_NEAR(hit.point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // Triggers count unless they are excluded, so the zone is hit first.
    EXPECT_EQ(sim.physics.raycast({0, 0}, {1, 0}, 20).collider->gameObject().name(), "zone");
    // The zone's edge is at 2.5, beyond the ray's length of 2.
    EXPECT_FALSE(sim.physics.raycast({0, 0}, {1, 0}, 2));
    // A direction of zero length is no ray and hits nothing.
    EXPECT_FALSE(sim.physics.raycast({0, 0}, {0, 0}, 20));

    // The box covers x from 2.5 to 8.5 and so reaches all three; without triggers the zone drops
    // out.
    EXPECT_EQ(sim.physics.overlapBox({5.5f, 0}, {6, 1}).size(), 3u);
    EXPECT_EQ(sim.physics.overlapBox({5.5f, 0}, {6, 1}, 0, false).size(), 2u);
    EXPECT_TRUE(sim.physics.overlapBox({5, 1.5f}, {4, 1}).empty());
    // Unturned, the box spans y from 1 to 2 and passes above everything. Turned by 90 degrees it
    // spans x from 4.5 to 5.5 and y from -0.5 to 3.5, and meets only "near".
    EXPECT_EQ(sim.physics.overlapBox({5, 1.5f}, {4, 1}, 90).size(), 1u);
    // The circle reaches from x = 5.3 to 7.7, just into "near", which ends at 5.5, and "far",
    // which begins at 7.5.
    EXPECT_EQ(sim.physics.overlapCircle({6.5f, 0}, 1.2f).size(), 2u);
    EXPECT_TRUE(sim.physics.overlapCircle({6.5f, 0}, -1).empty());

    // Queries see a transform change made since the last step.
    near->transform().setPosition(Vec2{0, 10});
    EXPECT_EQ(sim.physics.overlapPoint({0, 10}).size(), 1u);
    EXPECT_TRUE(sim.physics.overlapPoint({5, 0}).empty());
}

TEST(PhysicsTest, RemovedObjectsLeaveTheWorld) {
    Sim sim;
    GameObject* a = sim.box("a", {0, 0}, {1, 1}, BodyType::Dynamic);
    sim.box("b", {5, 0}, {1, 1});
    // This child has no body of its own and joins a's, so the count below is 2, not 3.
    GameObject* c = sim.box("c", {0, 0}, {1, 1}, {}, false, a);
    (void)c;
    EXPECT_EQ(sim.physics.bodyCount(), 2);
    sim.scene.destroy(a);
    // The body is gone as soon as destroy() returns, before any step or flush.
    EXPECT_EQ(sim.physics.bodyCount(), 1);
    sim.run(2);
    EXPECT_TRUE(sim.physics.overlapPoint({0, 0}).empty());
}

TEST(PhysicsTest, WorldAndSceneMayGoInEitherOrder) {
    Log::setConsoleLevel(Log::Level::Off);
    {
        // Held by pointer so that it can be destroyed while the scene still lives.
        auto physics = std::make_unique<PhysicsWorld>();
        Scene scene;
        GameObject* o = scene.createObject("o");
        o->addComponent<Rigidbody2D>();
        o->addComponent<BoxCollider2D>();
        physics->step(Time::FIXED_STEP);
        physics.reset();  // the components outlive their world
        // With the world gone, these calls must work on the component alone and not reach for a
        // body that no longer exists. The scene's own teardown at the end of the block must do the
        // same.
        o->getComponent<Rigidbody2D>()->setVelocity({1, 0});
        o->getComponent<BoxCollider2D>()->setEnabled(false);
    }
    {
        Scene scene;
        // The world of the block above is no longer the current one, so the components below are
        // created without any.
        EXPECT_EQ(PhysicsWorld::active(), nullptr);
        GameObject* o = scene.createObject("lonely");
        auto* rb = o->addComponent<Rigidbody2D>();
        o->addComponent<BoxCollider2D>();
        // The component itself remembers the velocity, so it can be read back with no body behind
        // it.
        rb->setVelocity({2, 0});
        EXPECT_EQ(rb->velocity(), (Vec2{2, 0}));
        // No step will come to carry out the move, so the transform is changed at once.
        rb->movePosition({3, 4});
        EXPECT_EQ(o->transform().position().xy(), (Vec2{3, 4}));
    }
    Log::setConsoleLevel(Log::Level::Warn);
}
