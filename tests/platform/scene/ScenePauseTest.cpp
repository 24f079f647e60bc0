// The scene's pause, run by the real engine loop headless: which objects run while paused (by their own
// pause mode, from code or content, or their parents'), what goes on for everybody, and a contact that
// reaches a held object arriving when it runs again.

#include "support/HeadlessGame.h"

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zv {

// Counts the moments it gets and writes down the contacts, by the other object's name.
class PauseProbe : public Component {
    ZV_COMPONENT(PauseProbe)
public:
    // Plain totals since creation, so the tests compare them before and after a stretch of frames
    // rather than by absolute value.
    int steps = 0, updates = 0, lateUpdates = 0, guis = 0;
    std::vector<std::string> contacts;
    void fixedUpdate() override { steps++; }
    void update() override { updates++; }
    void lateUpdate() override { lateUpdates++; }
    void onGUI() override { guis++; }
    // Only trigger enters are recorded, which is why box() turns its colliders into triggers.
    void onTriggerEnter(const Contact& c) override { contacts.push_back(c.other->name()); }
};
ZV_REGISTER_COMPONENT(PauseProbe)

namespace {

// Has to cover the 0.05 s timer and at least one fixed step, since both are expected to happen
// within these frames.
constexpr int FRAMES = 10;

class ScenePauseTest : public ::testing::Test {
protected:
    test::HeadlessGame game{"bench_empty"};
    Scene& scene() { return game.scene(); }
    // Dereferences the lookup unchecked, so the object must carry a PauseProbe. The bare "parent"
    // objects made in the first test do not.
    PauseProbe& probe(GameObject* o) { return *o->getComponent<PauseProbe>(); }
    // An unset mode leaves the new object's pause mode untouched, which is how the inheriting
    // cases are made.
    GameObject* object(const std::string& name, std::optional<PauseMode> mode, GameObject* parent = nullptr) {
        GameObject* o = scene().createObject(name, parent);
        if (mode) o->setPauseMode(*mode);
        o->addComponent<PauseProbe>();
        return o;
    }
    // A trigger box at x; kinematic and moving at speed when given.
    GameObject* box(const std::string& name, float x, std::optional<PauseMode> mode, float speed = 0) {
        GameObject* o = object(name, mode);
        o->transform().setPosition(Vec2{x, 0});
        // A box without speed gets no Rigidbody2D, only the trigger collider.
        if (speed != 0) {
            auto* rb = o->addComponent<Rigidbody2D>();
            rb->setBodyType(BodyType::Kinematic);
            rb->setVelocity({speed, 0});
        }
        auto* c = o->addComponent<BoxCollider2D>();
        c->setSize({1, 1});
        c->setIsTrigger(true);
        return o;
    }
};

TEST_F(ScenePauseTest, APausedSceneRunsWhatRunsWhilePausedAndHoldsTheRest) {
    ASSERT_TRUE(game.ok());
    struct Case {
        const char* name;
        std::optional<PauseMode> parent, own;  // parent: none when unset
        // Whether fixed steps, and whether per-frame updates, are expected to go on during the
        // pause. Physics mode is the one case where they differ.
        bool steps, frames;
    };
    const Case cases[] = {
        {"top level, inheriting", {}, {}, false, false},
        {"pausable", {}, PauseMode::Pausable, false, false},
        {"physics", {}, PauseMode::Physics, true, false},
        {"always", {}, PauseMode::Always, true, true},
        {"under always, inheriting", PauseMode::Always, {}, true, true},
        {"under always, pausable", PauseMode::Always, PauseMode::Pausable, false, false},
        {"under physics, always", PauseMode::Physics, PauseMode::Always, true, true},
    };
    // Filled in the order of cases, so index i names the same row in both, and in was below.
    std::vector<GameObject*> objects;
    for (const Case& c : cases) {
        GameObject* parent = c.parent ? scene().createObject("parent", nullptr) : nullptr;
        if (parent) parent->setPauseMode(*c.parent);
        objects.push_back(object(c.name, c.own, parent));
    }
    // From content: a held child under a root that runs, and one that inherits the root's.
    Templates::add(Json::parse(R"({"name": "PauseTree", "pauseMode": "always", "components": [{"type": "PauseProbe"}],
        "children": [{"name": "Held", "pauseMode": "pausable", "components": [{"type": "PauseProbe"}]},
                     {"name": "Runs", "components": [{"type": "PauseProbe"}]}]})"),
                   "test");
    GameObject* tree = scene().instantiate("PauseTree", {0, 0, 0});
    ASSERT_NE(tree, nullptr);
    bool sequenceRan = false;
    // Runs unpaused first, so the objects have joined the passes before the counts are taken.
    game.step(2);

    scene().setPaused(true);
    // Started after the pause on an object that is held, so the callback can only fire while the
    // scene is paused.
    probe(objects[0]).invoke(0.05f, [&] { sequenceRan = true; });
    // Indexes 0 to 3 stand for steps, updates, late updates and GUI calls in the checks below.
    auto counts = [&](GameObject* o) {
        PauseProbe& p = probe(o);
        return std::vector<int>{p.steps, p.updates, p.lateUpdates, p.guis};
    };
    std::vector<std::vector<int>> was;
    for (GameObject* o : objects) was.push_back(counts(o));
    std::vector<int> treeWas[3] = {counts(tree), counts(tree->find("Held")), counts(tree->find("Runs"))};
    game.step(FRAMES);
    for (size_t i = 0; i < objects.size(); i++) {
        std::vector<int> now = counts(objects[i]);
        const Case& c = cases[i];
        // Checked for growth only, as the number of fixed steps need not equal the number of
        // frames.
        EXPECT_EQ(now[0] > was[i][0], c.steps) << c.name;
        EXPECT_EQ(now[1] - was[i][1], c.frames ? FRAMES : 0) << c.name;
        EXPECT_EQ(now[2] - was[i][2], c.frames ? FRAMES : 0) << c.name;
        EXPECT_EQ(now[3] - was[i][3], FRAMES) << c.name << ": the interface always draws";
        // An object in physics mode still counts as held although its fixed steps go on: held
        // follows the frame updates.
        EXPECT_EQ(objects[i]->isHeld(), !c.frames) << c.name;
    }
    EXPECT_EQ(counts(tree)[1] - treeWas[0][1], FRAMES);
    EXPECT_EQ(counts(tree->find("Held"))[1] - treeWas[1][1], 0);
    EXPECT_EQ(counts(tree->find("Runs"))[1] - treeWas[2][1], FRAMES);
    EXPECT_TRUE(sequenceRan) << "a held object's timed sequences go on";

    scene().setPaused(false);
    // One frame after the resume adds exactly one update, so the ten missed during the pause are
    // not made up for.
    int updates = probe(objects[0]).updates;
    game.step(1);
    EXPECT_EQ(probe(objects[0]).updates, updates + 1);
    EXPECT_FALSE(objects[0]->isHeld());
}

TEST_F(ScenePauseTest, AContactReachingAHeldObjectArrivesInOrderWhenItRunsAgain) {
    ASSERT_TRUE(game.ok());
    GameObject* held = box("held", 0, PauseMode::Pausable);
    // Two runners that cross it during the pause, one after the other, and one removed before the resume.
    GameObject* first = box("first", -2, PauseMode::Always, 30);
    // At 30 units a second the centres of the runners, starting 2, 5 and 8 units away, reach the
    // held box after about 0.07, 0.17 and 0.27 s. Equal speeds keep them 3 units apart, so they
    // never touch each other and each records only "held".
    GameObject* second = box("second", -5, PauseMode::Always, 30);
    GameObject* gone = box("gone", -8, PauseMode::Always, 30);
    // Paused before the first frame, so each crossing falls inside the pause.
    scene().setPaused(true);
    game.step(30);
    EXPECT_TRUE(probe(held).contacts.empty()) << "nothing reaches a held object";
    for (GameObject* runner : {first, second, gone})
        EXPECT_EQ(probe(runner).contacts, std::vector<std::string>{"held"}) << runner->name() << " runs: told at once";
    // Removed while its contact with the held box is still waiting to be delivered.
    scene().destroy(gone);
    game.step(5);
    EXPECT_TRUE(probe(held).contacts.empty());

    scene().setPaused(false);
    game.step(1);
    EXPECT_EQ(probe(held).contacts, (std::vector<std::string>{"first", "second"}))
        << "in the order they came; the removed one's is dropped";
    game.step(5);
    // Further frames must not deliver the waiting contacts a second time.
    EXPECT_EQ(probe(held).contacts.size(), 2u) << "each once";
}

}  // namespace
}  // namespace zv
