/*
 * Checks a pool's life from prefilling to teardown, using a probe component that counts its awake
 * and enable calls. Pools are created or authored under a name, hand out instances through
 * spawn(), and take them back when somebody deactivates them. The tests follow that cycle through
 * growth, outside destruction, replacement under the same name and the end of the scene. The name
 * registry and the template table are shared between tests, so counts are compared with a value
 * read beforehand and the template is looked up anew.
 */
#include "platform/scene/ObjectPool.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"

#include "support/SceneStepper.h"

#include <gtest/gtest.h>

namespace {

using zv::ObjectPool;

// Counts the moments a pooled object goes through.
class PoolProbe : public zv::Component {
    ZV_COMPONENT(PoolProbe)
public:
    void awake() override { awakes++; }
    void onEnable() override {
        enables++;
        // Records the position at the moment of enabling, so a spawn that activated the object
        // first and moved it afterwards would leave the old position here.
        enabledAt = transform().position().xy();
    }
    int awakes = 0;
    int enables = 0;
    zv::Vec2 enabledAt;
};
ZV_REGISTER_COMPONENT(PoolProbe)

// Looked up each time: other tests may clear the template table.
const zv::Template& ballTemplate() {
    if (const zv::Template* t = zv::Templates::find("PoolTestBall")) return *t;
    return *zv::Templates::add(
        zv::Json::parse(R"({"name": "PoolTestBall", "components": [{"type": "PoolProbe"}]})"), "test.json");
}

class ObjectPoolTest : public ::testing::Test {
protected:
    static PoolProbe* probe(zv::GameObject* o) { return o->getComponent<PoolProbe>(); }

    // Declared before the stepper, which is built from it; members are destroyed in reverse order,
    // so the scene outlives the stepper. ObjectPool::create() is given no scene and depends on one
    // being active.
    zv::Scene scene;
    zv::test::SceneStepper stepper{scene};
};

TEST_F(ObjectPoolTest, PrefillsInactiveInstancesUnderItsOwnObject) {
    auto* root = scene.createObject("Level");
    ObjectPool* pool = ObjectPool::create("balls", ballTemplate(), 3, root);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(ObjectPool::find("balls"), pool);
    EXPECT_EQ(pool->size(), 3u);
    EXPECT_EQ(pool->activeCount(), 0u);
    EXPECT_EQ(pool->gameObject().parent(), root);
    ASSERT_EQ(pool->gameObject().children().size(), 3u);
    for (zv::GameObject* o : pool->gameObject().children()) {
        EXPECT_FALSE(o->activeSelf());
        // Awake runs while prefilling, although the instance is inactive, so its cost is paid
        // before the first spawn.
        EXPECT_EQ(probe(o)->awakes, 1);
        EXPECT_EQ(probe(o)->enables, 0);  // woken, never enabled until spawned
    }
}

TEST_F(ObjectPoolTest, SpawnReusesAnObjectOnceItIsDeactivated) {
    ObjectPool* pool = ObjectPool::create("balls", ballTemplate(), 2);
    zv::GameObject* a = pool->spawn({1, 2});
    zv::GameObject* b = pool->spawn({3, 4});
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(probe(a)->enabledAt, (zv::Vec2{1, 2}));  // placed before it woke
    EXPECT_EQ(pool->freeCount(), 0u);
    stepper.step();
    a->setActive(false);  // no call to the pool needed
    EXPECT_EQ(pool->freeCount(), 1u);
    zv::GameObject* again = pool->spawn({5, 6});
    // The pool holds two objects and b is still out, so the only one it can hand back without
    // growing is a.
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->transform().position(), (zv::Vec3{5, 6, 0}));
    // One enable for each of the two spawns: reuse goes through onEnable() again, which is where a
    // pooled component has to reset its state.
    EXPECT_EQ(probe(a)->enables, 2);
    EXPECT_EQ(pool->size(), 2u);
}

TEST_F(ObjectPoolTest, GrowsWhenEveryObjectIsInUse) {
    ObjectPool* pool = ObjectPool::create("balls", ballTemplate(), 1);
    zv::GameObject* first = pool->spawn({0, 0});
    zv::GameObject* second = pool->spawn({0, 1});
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->activeSelf());
    EXPECT_EQ(second->transform().position(), (zv::Vec3{0, 1, 0}));
    EXPECT_EQ(probe(second)->enables, 1);
    EXPECT_EQ(pool->size(), 2u);
    EXPECT_EQ(pool->activeCount(), 2u);
}

TEST_F(ObjectPoolTest, DropsObjectsDestroyedBySomeoneElse) {
    ObjectPool* pool = ObjectPool::create("balls", ballTemplate(), 3);
    zv::GameObject* taken = pool->spawn({0, 0});
    // The handle is taken before the destroy and is compared later in place of the pointer, since
    // a new object could be given the old address.
    zv::ObjectHandle takenHandle = taken;
    scene.destroy(taken);
    // The pool stops counting the object at once, before the scene has taken its next step.
    EXPECT_EQ(pool->size(), 2u);
    stepper.step();
    for (int i = 0; i < 3; i++) {
        zv::GameObject* o = pool->spawn({0, 0});
        ASSERT_NE(o, nullptr);
        EXPECT_NE(o->handle(), takenHandle);
    }
    EXPECT_EQ(pool->size(), 3u);  // two reused, one new
}

TEST_F(ObjectPoolTest, RegistryHoldsOnlyLivePools) {
    // Other tests may have left pools registered, so the end of the test compares with this count
    // and not with zero.
    size_t before = ObjectPool::registeredCount();
    ObjectPool* first = ObjectPool::create("sparks", ballTemplate(), 1);
    ObjectPool* second = ObjectPool::create("sparks", ballTemplate(), 1);  // replaces, with a warning
    EXPECT_EQ(ObjectPool::find("sparks"), second);
    scene.destroy(&first->gameObject());
    // The replaced pool must not remove the entry by name alone when it goes, because that name
    // now belongs to the second pool.
    EXPECT_EQ(ObjectPool::find("sparks"), second);  // the replaced one leaves the new one alone
    zv::ObjectHandle instance = second->spawn({0, 0});
    scene.destroy(&second->gameObject());  // as a reload does
    EXPECT_EQ(ObjectPool::find("sparks"), nullptr);
    EXPECT_FALSE(instance.isValid());  // its instances go with it
    EXPECT_EQ(ObjectPool::registeredCount(), before);
    stepper.step();
    {
        // This pool is never destroyed explicitly; the closing brace ends its scene, and that has
        // to clear the registry entry as well.
        zv::Scene inner;
        ObjectPool::create("inner", ballTemplate(), 1);
        EXPECT_NE(ObjectPool::find("inner"), nullptr);
    }
    EXPECT_EQ(ObjectPool::find("inner"), nullptr);  // a scene that ends takes its pools along
}

TEST_F(ObjectPoolTest, PoolsCanBeAuthoredInTemplates) {
    // The authored pool refers to PoolTestBall by name, so that template has to be in the table
    // before the instantiation below.
    ballTemplate();
    int errorsBefore = zv::Content::errorCount();
    const zv::Template* t = zv::Templates::add(zv::Json::parse(R"({"name": "PoolTestPools", "children": [
        {"name": "Good", "components": [{"type": "ObjectPool", "name": "authored", "template": "PoolTestBall", "count": 2}]},
        {"name": "Bad", "components": [{"type": "ObjectPool", "name": "broken", "template": "NoSuchTemplate"}]}
    ]})"), "test.json");
    ASSERT_NE(scene.instantiate(*t, {0, 0}), nullptr);
    // The unknown template costs one content error and its own pool, while the rest of the tree is
    // still built. The error count is cumulative, hence the difference.
    EXPECT_EQ(zv::Content::errorCount() - errorsBefore, 1);
    ObjectPool* good = ObjectPool::find("authored");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->size(), 2u);
    // An authored pool lives on the object that declares it, and its name in the registry is
    // separate from that object's name.
    EXPECT_EQ(good->gameObject().name(), "Good");
    EXPECT_EQ(ObjectPool::find("broken"), nullptr);
}

// Uses plain TEST and not the fixture, whose scene would otherwise be active and let the creation
// succeed.
TEST(ObjectPoolNoScene, CreateFailsCleanly) {
    ASSERT_EQ(zv::Scene::active(), nullptr);
    EXPECT_EQ(ObjectPool::create("nowhere", ballTemplate(), 2), nullptr);
}

}  // namespace
