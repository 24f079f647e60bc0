#include "platform/graphics/TrailRenderer.h"

#include "platform/render/DrawList.h"
#include "platform/scene/Scene.h"

#include "support/SceneStepper.h"

#include <gtest/gtest.h>

namespace {

using zv::TrailRenderer;
using zv::Vec2;

class TrailTest : public ::testing::Test {
protected:
    void SetUp() override {
        object = scene.createObject("Comet");
        trail = object->addComponent<TrailRenderer>();
        trail->time = 0.5f;
        trail->minVertexDistance = 0.45f;  // below the steps of 0.5 the tests move, rounding and all
    }
    // Frames at 60 per second, moving the object by `by` in each before the scene's passes.
    void step(int frames, Vec2 by = {}) {
        stepper.beforeFrame = [this, by] { object->transform().translate(zv::Vec3{by}); };
        stepper.step(frames);
    }
    const zv::DrawList& drawn() {
        list.reset(zv::CameraView{}, nullptr);
        trail->draw(list);
        return list;
    }

    zv::Scene scene;
    zv::test::SceneStepper stepper{scene};
    zv::GameObject* object = nullptr;
    TrailRenderer* trail = nullptr;
    zv::DrawList list;
};

TEST_F(TrailTest, PointsAreAddedAsTheObjectMovesAndDropOffAfterTheirTime) {
    step(1);
    EXPECT_EQ(trail->pointCount(), 1);  // where it starts
    step(20, {0.1f, 0});                // 2 units at 0.1 a frame: a point every 0.5
    EXPECT_EQ(trail->pointCount(), 5);
    EXPECT_NEAR(trail->point(4).x, 2.0f, 1e-4);
    step(5);  // standing still adds nothing
    EXPECT_EQ(trail->pointCount(), 5);
    step(5);  // the first point is 0.5 s old
    EXPECT_EQ(trail->pointCount(), 4);
    EXPECT_NEAR(trail->point(0).x, 0.5f, 1e-4);
    trail->emitting = false;
    step(22);  // over 0.5 s after the last point was made
    EXPECT_EQ(trail->pointCount(), 0);
}

TEST_F(TrailTest, AStillTrailKeepsOnlyWhereTheObjectIs) {
    step(10, {0.1f, 0});
    step(40);
    EXPECT_EQ(trail->pointCount(), 1);
    EXPECT_NEAR(trail->point(0).x, 1.0f, 1e-4);
}

TEST_F(TrailTest, RingKeepsTheNewestPointsWithoutGrowing) {
    trail->setMaxPoints(4);
    size_t capacity = trail->capacity();
    step(10, {1, 0});
    EXPECT_EQ(trail->pointCount(), 4);
    EXPECT_EQ(trail->capacity(), capacity);
    EXPECT_NEAR(trail->point(0).x, 7.0f, 1e-4);
    EXPECT_NEAR(trail->point(3).x, 10.0f, 1e-4);
}

TEST_F(TrailTest, ATeleportRestartsTheTrail) {
    step(10, {0.5f, 0});
    EXPECT_GT(trail->pointCount(), 5);
    step(1, {50, 0});
    ASSERT_EQ(trail->pointCount(), 1);
    EXPECT_NEAR(trail->point(0).x, 55.0f, 1e-4);
    step(1, {0.5f, 0});
    EXPECT_EQ(trail->pointCount(), 2);
    trail->clear();
    EXPECT_EQ(trail->pointCount(), 0);
}

TEST_F(TrailTest, DrawsOneStripWideAndOpaqueAtTheObjectFadingToTheEnd) {
    trail->startWidth = 0.4f;
    trail->endWidth = 0.0f;
    trail->startColor = {1, 1, 1, 1};
    trail->endColor = {1, 1, 1, 0};
    trail->setColor(zv::Color{1, 0, 0, 1});
    step(1);
    EXPECT_EQ(drawn().itemCount(), 0u);  // one point is no ribbon
    step(15, {0, 0.1f});                 // points at y = 0, 0.5, 1, 1.5; the object is at 1.5
    ASSERT_EQ(trail->pointCount(), 4);
    step(1, {0, 0.2f});                  // object at 1.7: the ribbon reaches it
    const auto& l = drawn();
    ASSERT_EQ(l.itemCount(), 1u);
    ASSERT_EQ(l.vertices().size(), 10u);
    EXPECT_EQ(l.indices().size(), 24u);
    const auto& head = l.vertices()[8];
    EXPECT_NEAR(head.position.y, 1.7f, 1e-4);
    EXPECT_NEAR(head.position.x, -0.2f, 1e-4);  // half the start width, across the direction of travel
    EXPECT_FLOAT_EQ(head.color.a, 1.0f);
    EXPECT_FLOAT_EQ(head.color.g, 0.0f);  // tinted
    const auto& tail = l.vertices()[0];  // made 16 frames ago
    float t = (16 / 60.f) / 0.5f;
    EXPECT_NEAR(tail.color.a, 1 - t, 1e-3);
    EXPECT_NEAR(tail.position.x, -0.2f * (1 - t), 1e-3);
}

}  // namespace
