/*
 * Takes the diamond-rush pickup when an object tagged Player enters its trigger during a run: it
 * counts the pickup, removes it and has the scene's PickupEffects start the rush.
 */
#include "pickups/DiamondRushController.h"

#include "scoring/GameStats.h"
#include "pickups/CollectPickup.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/physics/Contact.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "run/RunContext.h"
#include "pickups/PickupEffects.h"

namespace zv {

ZV_REGISTER_COMPONENT(DiamondRushController)

void DiamondRushController::onTriggerEnter(const Contact& c) {
    RunContext* game = findService<RunContext>();
    if (taken_ || !c.other || !c.other->compareTag("Player") || !game || game->isGameOver()) return;
    // Set before anything else, so a second contact cannot count the rush twice.
    taken_ = true;
    if (auto* gameStats = findService<GameStats>()) gameStats->runPickupDiamondRush += 1;
    collectPickup(gameObject().parent() ? *gameObject().parent() : gameObject());
    if (auto* pickups = findService<PickupEffects>()) pickups->diamondRushPickedUp();
}

}  // namespace zv
