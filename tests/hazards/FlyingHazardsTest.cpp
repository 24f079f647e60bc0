// Bats, floaters and the dragon in the real game scene, headless: the bat's figure-eight, turning at
// walls, bursting on destroyers, kills with their own death causes, the helmet, wrecks, the pause and the
// near miss.

#include "support/HazardFixture.h"

#include "hazards/Bat.h"
#include "hazards/Dragon.h"
#include "hazards/Floater.h"
#include "scoring/GameStats.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/Scene.h"
#include "platform/graphics/SpriteRenderer.h"
#include "game/GameController.h"
#include "square/SquareController.h"
#include "square/SquareSprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace zv {
namespace {

// Spawns creatures into a running game scene, steps a fixed number of frames and reads back their
// state. Movement tests look at phase, direction and position; contact tests put a creature on the
// square's body, freeze it with holdStill() and let the stepped game find the touch. KILLS pairs
// each template with its death cause and feeds the parameterised tests as well as the wreck and
// destroyer loops. Steps run at 60 to the second, so 30 frames are half a second.
constexpr float PI_F = 3.14159265f;

class FlyingHazardsTest : public test::HazardFixture {
protected:
    // Where the square's body is.
    Vec3 squareBody() { return gc->parts.square->sprite()->spriteRenderer.get()->transform().position(); }
};

TEST_F(FlyingHazardsTest, BatFliesAFigureEightAboutItsBase) {
    Bat probe;
    probe.rangeY = 2;
    probe.setRangeX(14, PI_F / 4);
    // The phase passed to setRangeX() is pi/4, whose sine and cosine are both 0.7071, so x is 14 *
    // 0.7071 = 9.9. The height reaches 1.0 here, half of rangeY.
    Vec2 at = probe.offsetAt(probe.t);
    EXPECT_NEAR(at.x, 9.9f, 0.01f);
    EXPECT_NEAR(at.y, 1.0f, 1e-4);
    probe.rangeX = 0;
    EXPECT_EQ(probe.offsetAt(1.0f).y, 0.0f) << "no width, no height";

    Bat* bat = spawnHazard<Bat>("Bat", {0, 21.5f, 0});
    bat->setRangeX(10, 0.0f);
    game->step(60);
    // The expected place is worked out from the phase the bat has now, so this ties position to
    // phase only; the next check covers how fast the phase runs, with 60 frames making the one
    // second.
    Vec2 expected = Vec2{0, 21.5f} + bat->offsetAt(bat->t);
    EXPECT_NEAR(bat->t, bat->speed / 10.0f * 1.0f, 0.03f) << "the phase advances by speed / rangeX a second";
    EXPECT_NEAR(bat->transform().position().x, expected.x, 1e-3);
    EXPECT_NEAR(bat->transform().position().y, expected.y, 1e-3);

    Bat* still = spawnHazard<Bat>("Bat", {0, 25.5f, 0});
    still->setRangeX(0, 1.0f);
    game->step(30);
    EXPECT_FLOAT_EQ(still->t, 1.0f) << "no division by a range of 0";
    EXPECT_FLOAT_EQ(still->transform().position().x, 0.0f);
}

// onCollide() is called directly, so the walls need only a tag and a position, no collider, and no
// frame has to be stepped.
TEST_F(FlyingHazardsTest, FloaterAndDragonTurnAwayFromTheWallTheyTouch) {
    GameObject* wallLeft = game->scene().createObject("WallLeft");
    wallLeft->setTag("border");
    wallLeft->transform().setPosition(Vec3{-20, 40, 0});
    GameObject* wallRight = game->scene().createObject("WallRight");
    wallRight->setTag("border");
    wallRight->transform().setPosition(Vec3{20, 40, 0});
    Floater* f = spawnHazard<Floater>("Floater", {0, 41.5f, 0});
    Dragon* d = spawnHazard<Dragon>("Dragon", {0, 45.5f, 0});
    // The last two cases touch a wall the creature is already moving away from: the direction must
    // stay. Flipping on every contact would send it back into the wall when a touch is reported
    // twice.
    struct Case {
        int before;
        GameObject* wall;
        int after;
    } cases[] = {{1, wallRight, -1}, {-1, wallLeft, 1}, {1, wallLeft, 1}, {-1, wallRight, -1}};
    for (const Case& c : cases) {
        f->direction = c.before;
        f->onCollide(*c.wall);
        EXPECT_EQ(f->direction, c.after);
        d->setDirection(c.before);
        d->onCollide(*c.wall);
        EXPECT_EQ(d->direction, c.after);
        // The x scale has the opposite sign to the direction: moving right (1) gives -1.3, moving
        // left (-1) gives 1.3.
        EXPECT_FLOAT_EQ(d->transform().localScale().x, -1.3f * static_cast<float>(c.after)) << "faces its way";
    }
}

TEST_F(FlyingHazardsTest, FloaterRollsBetweenTheRealWallsOfItsLine) {
    Floater* f = spawnHazard<Floater>("Floater", {0, 13.5f, 0});
    // One frame runs before the direction is first read, so a direction settled in that frame is
    // not counted as a turn.
    game->step(1);
    int start = f->direction, turns = 0, last = start;
    float minX = 1e9f, maxX = -1e9f;
    for (int k = 0; k < 60 * 20; k++) {
        game->step(1);
        float x = f->transform().position().x;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        if (f->direction != last) turns++;
        last = f->direction;
    }
    // Two changes of direction within the 20 seconds mean it turned back and then turned again, so
    // both ways of turning are exercised.
    EXPECT_GE(turns, 2);
    EXPECT_GT(minX, -24.0f);
    EXPECT_LT(maxX, 24.0f);
    EXPECT_NE(f->spriteGameObject.get()->transform().localRotation(), 0.0f) << "it rolls";
}

TEST_F(FlyingHazardsTest, FloaterWithoutAShadowMovesRollsAndBursts) {
    GameObject* o = spawnHazard("Floater", {0, 13.5f, 0});
    Floater* f = o->getComponent<Floater>();
    game->scene().destroy(f->shadow.get());
    // The step lets the destruction take effect; the assertion then makes sure the rest really
    // runs with a dead shadow handle.
    game->step(1);
    ASSERT_FALSE(f->shadow.isValid());
    float x = o->transform().position().x;
    game->step(30);
    EXPECT_NE(o->transform().position().x, x);
    EXPECT_NE(f->spriteGameObject.get()->transform().localRotation(), 0.0f);
    f->explode();
    EXPECT_TRUE(f->hasBurst());
}

TEST_F(FlyingHazardsTest, PausedCreaturesStandStill) {
    Bat* bat = spawnHazard<Bat>("Bat", {0, 13.5f, 0});
    bat->setRangeX(10, 0.5f);
    GameObject* floater = spawnHazard("Floater", {0, 17.5f, 0});
    GameObject* dragon = spawnHazard("Dragon", {0, 21.5f, 0});
    game->step(10);
    gc->pauseGame();
    // Positions are sampled one frame into the pause, so the comparison covers only frames that
    // were paused from their start.
    game->step(1);
    Vec3 b = bat->transform().position(), f = floater->transform().position(), d = dragon->transform().position();
    float t = bat->t;
    game->step(120);
    EXPECT_EQ(bat->t, t);
    EXPECT_EQ(bat->transform().position().x, b.x);
    EXPECT_EQ(floater->transform().position().x, f.x);
    EXPECT_EQ(dragon->transform().position().x, d.x);
    gc->unpauseGame();
    game->step(10);
    EXPECT_NE(floater->transform().position().x, f.x);
}

struct KillCase {
    const char* templateName;
    const char* cause;
};
const KillCase KILLS[] = {{"Bat", GameStats::DEATH_CAUSE_BAT},
                          {"Floater", GameStats::DEATH_CAUSE_FLOATER},
                          {"Dragon", GameStats::DEATH_CAUSE_DRAGON}};

// Freezes whichever creature the object carries, leaving the others' lookups null. A bat has no
// speed set to 0 here: a range of 0 takes away its width and height and stops its phase, so it
// stays on its base.
void holdStill(GameObject* o) {
    if (auto* f = o->getComponent<Floater>()) f->speed = 0;
    if (auto* d = o->getComponent<Dragon>()) d->speed = 0;
    if (auto* b = o->getComponent<Bat>()) b->setRangeX(0, 0);
}

class CreatureContactTest : public FlyingHazardsTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(CreatureContactTest, KillsWithItsOwnCause) {
    holdStill(spawnHazard(GetParam().templateName, squareBody()));
    game->step(3);
    expectDeathBy(GetParam().cause);
}

TEST_P(CreatureContactTest, HelmetBurstsTheCreatureInstead) {
    wearHelmet();
    GameObject* o = spawnHazard(GetParam().templateName, squareBody());
    holdStill(o);
    // The handle is taken while the object lives, because the plain pointer must not be used once
    // the wreck is removed; the handle can still be asked whether it is valid.
    ObjectHandle h = o->handle();
    game->step(3);
    EXPECT_FALSE(gc->isGameOver());
    EXPECT_FALSE(gc->parts.square->isWearingShield());
    EXPECT_TRUE(o->getComponent<Spikes>()->hasBurst());
    // With the 3 frames above this makes 98, past the 90 frames that 1.5 s take even if the burst
    // came on the last of those 3.
    game->step(95);
    EXPECT_FALSE(h.isValid()) << "removed 1.5 s after the burst";
}

INSTANTIATE_TEST_SUITE_P(Creatures, CreatureContactTest, ::testing::ValuesIn(KILLS),
                         [](const ::testing::TestParamInfo<KillCase>& i) { return std::string(i.param.templateName); });

TEST_F(FlyingHazardsTest, WrecksNeverKill) {
    for (const KillCase& k : KILLS) {
        GameObject* o = spawnHazard(k.templateName, squareBody());
        holdStill(o);
        // The burst comes before any frame is stepped, so the square never meets a live creature.
        // The 30 frames that follow end well before the wrecks are removed, so they lie on the
        // square throughout.
        o->getComponent<Spikes>()->explode();
    }
    game->step(30);
    EXPECT_FALSE(gc->isGameOver());
}

TEST_F(FlyingHazardsTest, DestroyersBurstEveryCreature) {
    GameObject* destroyer = game->scene().createObject("Destroyer");
    destroyer->setTag("destroyer");
    destroyer->transform().setPosition(Vec3{0, 30, 0});
    auto* box = destroyer->addComponent<BoxCollider2D>();
    box->setSize({30, 2});
    box->setIsTrigger(true);
    // The index in KILLS spreads the creatures along x at -5, 0 and 5, all within the 30 wide
    // trigger centred on 0.
    for (const KillCase& k : KILLS) holdStill(spawnHazard(k.templateName, {static_cast<float>(&k - KILLS) * 5.0f - 5, 30.0f, 0}));
    game->step(3);
    int creatures = 0;
    for (GameObject* o : gc->gameObject().children()) {
        if (Spikes* s = o->getComponent<Spikes>()) {
            EXPECT_TRUE(s->hasBurst()) << o->name();
            creatures++;
        }
    }
    // The count keeps the loop above from passing without having found a creature. Three frames
    // are too few for a burst one to have been removed already.
    EXPECT_EQ(creatures, 3);
}

TEST_F(FlyingHazardsTest, SquareInAFloatersZoneIsANearMiss) {
    ObjectPool* sparkles = countNearMisses();
    ASSERT_NE(sparkles, nullptr);
    Vec3 at = squareBody();
    // The offset of 2.6 to the left and 0.4 down puts the square inside the floater's outer zone
    // but clear of the part that kills. Holding it still matters, since a rolling floater could
    // close that gap.
    GameObject* o = spawnHazard("Floater", {at.x - 2.6f, at.y - 0.4f, 0});
    holdStill(o);
    game->step(3);
    EXPECT_FALSE(gc->isGameOver());
    EXPECT_EQ(sparkles->activeCount(), 1u);
}

}  // namespace
}  // namespace zv
