/*
 * Picks its number in lateUpdate() from GameStats when a game mode is set and from DiamondsModel
 * otherwise, then writes it to the text and colours it from the palette. The development click is
 * guarded twice: start() disables the button and onClick() checks the build again. Services are
 * looked up when needed, so a missing one gives a fallback and not a failure.
 */
#include "hud/DiamondsController.h"

#include "scoring/GameStats.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "progress/DiamondsModel.h"
#include "run/GameModel.h"
#include "run/RunContext.h"

#include <string>

namespace zv {

ZV_REGISTER_COMPONENT(DiamondsController)

void DiamondsController::load(FieldReader& r) {
    r.readComponent("count", count);
    r.readObject("gem", gem);
}

void DiamondsController::awake() {
    if (auto* b = gameObject().getComponent<UiButton>()) b->onClick = [this] { onClick(); };
}

void DiamondsController::start() {
    RunContext* run = findService<RunContext>();
    if (auto* b = gameObject().getComponent<UiButton>()) b->setEnabled(run && run->isDevBuild());
}

void DiamondsController::onClick() {
    RunContext* run = findService<RunContext>();
    DiamondsModel* wallet = findService<DiamondsModel>();
    if (run && run->isDevBuild() && wallet) wallet->addDiamonds(1000);
}

void DiamondsController::lateUpdate() {
    std::string text;
    bool shown = true;
    GameStats* gameStats = findService<GameStats>();
    // Missing statistics count as 0 diamonds, so the counter stays visible during a run.
    if (!GameModel::isUndefinedGame()) text = std::to_string(gameStats ? gameStats->runPickupDiamond : 0);
    else if (DiamondsModel* wallet = findService<DiamondsModel>()) text = wallet->getDisplayDiamonds();
    else shown = false;
    // Without a wallet outside a run, gem and figures are hidden together.
    if (GameObject* g = gem.get()) g->setActive(shown);
    UiText* t = count.get();
    if (!t) return;
    t->gameObject().setActive(shown);
    t->setText(std::move(text));
    RunContext* run = findService<RunContext>();
    t->color = run ? run->getCurrentPalette().foregroundDetails.withAlpha(1) : Color::white();
}

}  // namespace zv
