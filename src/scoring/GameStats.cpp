#include "scoring/GameStats.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace zv {

ZV_REGISTER_COMPONENT(GameStats)

GameStats* GameStats::i = nullptr;

void GameStats::awake() {
    if (i && i != this) {
        // A reloaded scene brings its own copy: the first one stays, with clean run fields.
        i->resetRun();
        gameObject().scene().destroy(&gameObject());
        return;
    }
    i = this;
    if (gameObject().parent()) gameObject().setParent(nullptr);
    gameObject().scene().keepAcrossReloads(&gameObject());
    resetRun();
}

void GameStats::onDestroy() {
    if (i == this) i = nullptr;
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
    runDeathCause = "unknown";
    runContinueGameUsed = "no";
}

void GameStats::setDeathCause(const char* cause) {
    if (i) i->runDeathCause = cause;
}

}  // namespace zv
