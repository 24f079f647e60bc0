/*
 * Starts a Normal run in the headless game scene on a fixed seed, then lets a test place hazards,
 * advance frames and check how the run ended. Everything works through game and gc, which are null
 * until the base set-up has run, so SetUp must come before the helpers. Results are read from the
 * game's own services and from collider states, not from copies kept here.
 */
#include "support/HazardFixture.h"

#include "effects/EffectsController.h"
#include "platform/physics/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "scoring/GameStats.h"

namespace zv::test {

void HazardFixture::SetUp() {
    seed = 7;
    GameSceneFixture::SetUp();
    // A fatal failure in the base set-up only returns from that function; without this check
    // startRun would go on with a game that may not exist.
    if (HasFatalFailure()) return;
    startRun(GameModel::GameMode::Normal);  // the first level: no hazards of its own
}

GameObject* HazardFixture::spawnHazard(const std::string& templateName, Vec3 at) {
    GameObject* o = game->scene().instantiate(templateName, at, &gc->gameObject());
    if (!o) throw std::runtime_error("no template named " + templateName);
    return o;
}

void HazardFixture::wearHelmet() { gc->parts.square->wearShield(Templates::find("Helmet")); }

int HazardFixture::stepUntil(const std::function<bool()>& done, int limit) {
    // done() is asked after each frame and not before the first, so a condition that already holds
    // still costs one frame and returns 1.
    for (int k = 1; k <= limit; k++) {
        game->step(1);
        if (done()) return k;
    }
    return -1;
}

std::vector<Collider2D*> HazardFixture::colliders(GameObject& o) {
    std::vector<Collider2D*> out;
    o.getComponentsInChildren(out, true);
    return out;
}

bool HazardFixture::anyColliderEnabled(GameObject& o) {
    for (Collider2D* c : colliders(o))
        if (c->enabled()) return true;
    return false;
}

void HazardFixture::expectCollidersOff(GameObject& o) {
    for (Collider2D* c : colliders(o)) EXPECT_FALSE(c->enabled()) << c->gameObject().name();
}

void HazardFixture::expectDeathBy(const std::string& cause) {
    EXPECT_TRUE(gc->isGameOver());
    EXPECT_EQ(findService<GameStats>()->runDeathCause, cause);
}

ObjectPool* HazardFixture::countNearMisses() {
    gc->state().gameStarted = true;
    return findService<EffectsController>()->nearMissSparklePool.get();
}

}  // namespace zv::test
