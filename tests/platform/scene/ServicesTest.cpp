// The service registry: the two lifetimes, lookups that end with their object, and a reload.

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Services.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

class Wallet : public Component {
    ZV_COMPONENT(Wallet)
};
class Stats : public Component {
    ZV_COMPONENT(Stats)
};

TEST(ServicesTest, ALaterSceneServiceReplacesTheEarlierAndALookupEndsWithItsObject) {
    Scene scene;
    Wallet* first = scene.createObject("first")->addComponent<Wallet>();
    Wallet* second = scene.createObject("second")->addComponent<Wallet>();
    EXPECT_EQ(findService<Wallet>(), nullptr);
    EXPECT_TRUE(scene.addService(*first));
    EXPECT_EQ(findService<Wallet>(), first);
    EXPECT_TRUE(scene.addService(*second));
    EXPECT_EQ(findService<Wallet>(), second);
    // Removing the replaced one leaves the newer registration alone.
    scene.services().remove(*first);
    EXPECT_EQ(findService<Wallet>(), second);
    scene.destroy(&second->gameObject());
    EXPECT_EQ(findService<Wallet>(), nullptr);  // at once, before the flush
    scene.flush();
    EXPECT_EQ(findService<Wallet>(), nullptr);
    EXPECT_EQ(findService<Stats>(), nullptr);
}

TEST(ServicesTest, TheFirstSessionServiceSurvivesAReloadAndALaterCopyRemovesItself) {
    Scene scene;
    GameObject* parent = scene.createObject("parent");
    Stats* first = scene.createObject("stats", parent)->addComponent<Stats>();
    ASSERT_TRUE(scene.addService(*first, Services::Lifetime::Session));
    EXPECT_EQ(first->gameObject().parent(), nullptr);  // moved to the top level to be kept
    Stats* copy = scene.createObject("copy")->addComponent<Stats>();
    EXPECT_FALSE(scene.addService(*copy, Services::Lifetime::Session));
    EXPECT_TRUE(copy->gameObject().isRemoved());
    // A scene-lifetime registration cannot take a live session service's place either.
    Stats* other = scene.createObject("other")->addComponent<Stats>();
    EXPECT_FALSE(scene.addService(*other));
    scene.flush();

    ObjectHandle parentHandle = parent->handle();
    scene.requestLoad("bench_empty");
    scene.applyPendingLoad();  // removes everything not kept
    EXPECT_EQ(findService<Stats>(), first);
    EXPECT_FALSE(parentHandle.isValid());
}

TEST(ServicesTest, ServicesWithoutAnOwnerLiveUntilRemoved) {
    struct Clock {
        int now = 0;
    };
    Services app;
    Clock a, b;
    EXPECT_TRUE(app.add(a, {}, Services::Lifetime::Session));
    EXPECT_FALSE(app.add(b, {}, Services::Lifetime::Session));
    EXPECT_EQ(app.find<Clock>(), &a);
    app.remove(b);  // not the registered one: nothing changes
    EXPECT_EQ(app.find<Clock>(), &a);
    app.remove(a);
    EXPECT_EQ(app.find<Clock>(), nullptr);
}

}  // namespace
}  // namespace zv
