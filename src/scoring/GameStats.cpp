/*
 * Keeps one set of run statistics for the session and clears it whenever a scene wakes another
 * copy. Writers such as setDeathCause go through the service lookup, so they reach the registered
 * instance and not the copy in the newest scene.
 */
#include "scoring/GameStats.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace zv {

ZV_REGISTER_COMPONENT(GameStats)


void GameStats::awake() {
    Scene& scene = gameObject().scene();
    if (GameStats* first = scene.services().find<GameStats>(); first && first != this) {
        // A reloaded scene brings its own copy: the first one stays, with clean run fields.
        first->resetRun();
    }
    if (!scene.addService(*this, Services::Lifetime::Session)) return;
    resetRun();
}

void GameStats::resetRun() {
    runPickupDiamond = 0;
    runPickupZoom = 0;
    runPickupBomb = 0;
    runUseBomb = 0;
    runPickupMagnet = 0;
    runUseMagnet = 0;
    runPickupDiamondRush = 0;
    runUseBoost = false;
    // Stays "unknown" if nothing calls setDeathCause before the run is read.
    runDeathCause = "unknown";
    runContinueGameUsed = "no";
}

void GameStats::setDeathCause(const char* cause) {
    if (GameStats* stats = findService<GameStats>()) stats->runDeathCause = cause;
}

}  // namespace zv
