/*
 * Checks that a particle system emits, ages, draws and stops as configured, with the scene stepped
 * at 60 frames a second. The fixture turns steady emission off, so each test switches on just the
 * source it measures: a burst, a rate or a direct emit(). Results are read from the particle count
 * or from the vertices of a draw list that is refilled on request. The last test builds its system
 * from JSON and does without the fixture.
 */
#include "platform/graphics/ParticleSystem.h"

#include "platform/render/DrawList.h"
#include "platform/scene/FieldReader.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/core/Time.h"

#include "support/SceneStepper.h"

#include <gtest/gtest.h>

namespace {

using zv::ParticleSystem;

class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed makes random values repeat from run to run.
        zv::Random::seed(7);
        object = scene.createObject("Sparks");
        ps = object->addComponent<ParticleSystem>();
        ps->emissionRate = 0;
        // Equal ends leave no spread: each particle lives 0.5 s unless a test changes this.
        ps->startLifetime = {0.5f, 0.5f};
    }
    // Resets the list before drawing, so counts do not add up between calls. The reference is to
    // the fixture's one list, so a later call overwrites what an earlier one returned.
    const zv::DrawList& drawn() {
        list.reset(zv::CameraView{}, nullptr);
        ps->draw(list);
        return list;
    }

    zv::Scene scene;
    zv::test::SceneStepper stepper{scene};
    zv::GameObject* object = nullptr;
    ParticleSystem* ps = nullptr;
    zv::DrawList list;
};

TEST_F(ParticleTest, BurstEmitsItsCountAndAllDieAfterTheirLifetime) {
    ps->setLooping(false);
    ps->bursts = {{0.0f, 25}};
    size_t capacity = ps->capacity();
    stepper.step(1);
    EXPECT_EQ(ps->particleCount(), 25);
    EXPECT_EQ(ps->capacity(), capacity);
    const auto& l = drawn();
    ASSERT_EQ(l.itemCount(), 1u);  // one item for the whole system
    // Each particle is a quad of 4 vertices and 6 indices: 25 * 4 = 100 and 25 * 6 = 150.
    EXPECT_EQ(l.vertices().size(), 100u);
    EXPECT_EQ(l.indices().size(), 150u);

    stepper.step(28);  // 29 frames: just short of 0.5 s
    EXPECT_EQ(ps->particleCount(), 25);
    // Now 32 frames, or 0.533 s, have passed, just over the lifetime.
    stepper.step(3);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(drawn().itemCount(), 0u);
    EXPECT_TRUE(ps->isAlive());  // still in its one-second cycle
    // 62 frames are 1.03 s, past the end of the cycle.
    stepper.step(30);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isAlive());
    EXPECT_EQ(ps->particleCount(), 0);  // a non-looping burst never repeats
}

TEST_F(ParticleTest, BurstBeyondCapacityFillsItAndAllocatesNothing) {
    ps->setMaxParticles(8);
    size_t capacity = ps->capacity();
    // This alone fills all 8 places, so the burst that follows finds no room and its particles are
    // dropped.
    ps->emit(20);
    ps->bursts = {{0.0f, 20}};
    stepper.step(3);
    drawn();
    EXPECT_EQ(ps->particleCount(), 8);
    EXPECT_EQ(ps->capacity(), capacity);
}

TEST_F(ParticleTest, LoopingEmitsAboutRateTimesTimeAndRepeatsBursts) {
    // 110 frames: 1.83 s of half-second cycles, so four bursts (at 0, 0.5, 1 and 1.5 s).
    struct Case {
        float rate;
        int burst;
        // Rate * 1.83 s plus four bursts: 10 a second with bursts of 3 gives 18 + 12 = 30.
        int expected;
    } cases[] = {{10, 0, 18}, {45, 0, 82}, {0, 5, 20}, {10, 3, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        // The cases share one system, so time, particles and playback are all put back before
        // play() starts a new cycle.
        zv::Time::reset();
        ps->clear();
        ps->stop();
        ps->setMaxParticles(1000);
        ps->duration = 0.5f;
        // A life of 10 s outlasts the run, so the live count equals the number emitted.
        ps->startLifetime = {10, 10};
        ps->emissionRate = c.rate;
        ps->bursts = {{0.0f, c.burst}};
        ps->play();
        stepper.step(110);
        EXPECT_NEAR(ps->particleCount(), c.expected, 1);
        EXPECT_TRUE(ps->isPlaying());
    }
}

TEST_F(ParticleTest, StopLetsParticlesFinishClearRemovesThemNow) {
    ps->emissionRate = 60;
    // 20 frames are 0.33 s, shorter than a life, so none has died yet.
    stepper.step(20);
    int alive = ps->particleCount();
    EXPECT_GT(alive, 15);
    ps->stop();
    stepper.step(1);
    EXPECT_LE(ps->particleCount(), alive);
    EXPECT_TRUE(ps->isAlive());
    stepper.step(30);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isAlive());

    ps->play();
    stepper.step(20);
    EXPECT_GT(ps->particleCount(), 15);
    ps->clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());
    stepper.step(2);
    EXPECT_GT(ps->particleCount(), 0);  // clearing does not stop it
}

TEST_F(ParticleTest, SimulationSpaceDecidesWhetherParticlesFollowTheObject) {
    struct Case {
        ParticleSystem::Space space;
        float expectedX;
    } cases[] = {{ParticleSystem::Space::Local, 3.0f}, {ParticleSystem::Space::World, 0.0f}};
    for (const Case& c : cases) {
        ps->clear();
        ps->stop();
        object->transform().setPosition(zv::Vec2{0, 0});
        ps->space = c.space;
        ps->startSpeed = {0, 0};
        ps->startSize = {1, 1};
        // Emitted with the object at x = 0, which then moves to 3 with no step between: a local
        // particle is drawn at 3, a world one stays at 0.
        ps->emit(1);
        object->transform().setPosition(zv::Vec2{3, 0});
        const auto& v = drawn().vertices();
        ASSERT_EQ(v.size(), 4u);
        // Corners 0 and 2 lie opposite each other, so their mean is the centre.
        EXPECT_FLOAT_EQ((v[0].position.x + v[2].position.x) / 2, c.expectedX);
    }
}

TEST_F(ParticleTest, GravityAndFadeShapeTheParticle) {
    ps->space = ParticleSystem::Space::World;
    ps->startSpeed = {0, 0};
    ps->startLifetime = {2, 2};
    ps->gravity = {0, -6};
    ps->endSizeFactor = 0;
    ps->startSize = {1, 1};
    ps->setStartColor({1, 0, 0, 1});
    ps->setColor(zv::Color{1, 1, 1, 0.5f});  // the tint multiplies in
    ps->emit(1);
    stepper.step(60);  // 1 s: half its life
    const auto& v = drawn().vertices();
    ASSERT_EQ(v.size(), 4u);
    float y = (v[0].position.y + v[2].position.y) / 2;
    EXPECT_NEAR(y, -3.0f, 0.1f);                            // about g t^2 / 2
    EXPECT_NEAR(v[2].position.x - v[0].position.x, 0.5f, 0.01f);  // half its size
    // 0.5 from the tint times 0.5 from the fade, since alpha falls to 0 by default and half the
    // life is over.
    EXPECT_NEAR(v[0].color.a, 0.25f, 0.01f);
    EXPECT_EQ(v[0].color.r, 1.0f);
    EXPECT_EQ(v[0].color.g, 0.0f);
}

TEST(ParticleFields, TemplateFieldsAreReadAndBadOnesKeepTheDefault) {
    zv::Time::reset();
    zv::Scene scene;
    // The error count is a running total shared with other tests, so only its growth is compared.
    int errorsBefore = zv::Content::errorCount();
    const zv::Template* t = zv::Templates::add(zv::Json::parse(R"({
        "name": "ParticleFieldsTest",
        "components": [{ "type": "ParticleSystem", "duration": 2, "looping": false, "startLifetime": [0.2, 0.4],
            "startSpeed": 3, "startColor": "#FF000080", "gravity": [0, -9.8], "emissionRate": 5,
            "bursts": [{"time": 0, "count": 4}, {"time": 1, "count": 2}], "shape": "circle", "radius": 0.5,
            "simulationSpace": "world", "maxParticles": 40, "endAlpha": "none", "spread": -4 }]
    })"), "test.json");
    ASSERT_NE(t, nullptr);
    auto* ps = scene.instantiate(*t, {0, 0})->getComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(zv::Content::errorCount() - errorsBefore, 2);  // endAlpha and spread
    EXPECT_FLOAT_EQ(ps->duration, 2);
    EXPECT_FALSE(ps->looping());
    EXPECT_EQ(ps->startLifetime, (zv::Vec2{0.2f, 0.4f}));
    // A single number sets both ends of the range.
    EXPECT_EQ(ps->startSpeed, (zv::Vec2{3, 3}));
    // The last hex pair, 80, is the alpha: 128 of 255.
    EXPECT_NEAR(ps->startColor().a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(ps->gravity, (zv::Vec2{0, -9.8f}));
    ASSERT_EQ(ps->bursts.size(), 2u);
    EXPECT_EQ(ps->bursts[1].count, 2);
    EXPECT_EQ(ps->shape, ParticleSystem::Shape::Circle);
    EXPECT_EQ(ps->space, ParticleSystem::Space::World);
    EXPECT_EQ(ps->maxParticles(), 40);
    EXPECT_EQ(ps->endAlpha, 0.0f);
    EXPECT_EQ(ps->spread, 0.0f);
    EXPECT_TRUE(ps->isPlaying());  // playOnAwake
}

}  // namespace
