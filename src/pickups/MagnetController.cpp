/*
 * Takes the magnet pickup when an object tagged Player enters its trigger during a run. The
 * magnet's timer is not set here: the contact plays sounds, raises the run's count, announces the
 * pickup and removes it.
 */
#include "pickups/MagnetController.h"

#include "audio/AudioManager.h"
#include "scoring/GameStats.h"
#include "pickups/CollectPickup.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/physics/Contact.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "run/RunContext.h"
#include "square/SquareController.h"

namespace zv {

ZV_REGISTER_COMPONENT(MagnetController)

void MagnetController::onTriggerEnter(const Contact& c) {
    RunContext* game = findService<RunContext>();
    if (taken_ || !c.other || !c.other->compareTag("Player") || !game || game->isGameOver()) return;
    taken_ = true;
    if (SquareController* sq = game->getSquare()) sq->playPickupSound();
    if (auto* gameStats = findService<GameStats>()) gameStats->runPickupMagnet += 1;
    // The hand hears of it and takes the magnet (or, full, uses it at once).
    game->events().pickupTaken.emit(Pickups::magnet);
    AudioManager::oneShot("magnet_pickup");
    // The parent goes when there is one, taking this trigger's object with it.
    collectPickup(gameObject().parent() ? *gameObject().parent() : gameObject());
}

}  // namespace zv
