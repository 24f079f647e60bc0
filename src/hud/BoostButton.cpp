#include "hud/BoostButton.h"

#include "audio/AudioManager.h"
#include "scoring/GameStats.h"
#include "skills/ShieldModel.h"
#include "skills/SkillsModel.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "progress/DiamondsModel.h"
#include "run/GameController.h"

namespace zv {

ZV_REGISTER_COMPONENT(BoostButton)

BoostButton* BoostButton::i = nullptr;

BoostButton::~BoostButton() {
    if (i == this) i = nullptr;
}

void BoostButton::load(FieldReader& r) {
    r.readObject("freeCaption", freeCaption);
    r.readComponent("freeCaptionText", freeCaptionText);
    r.readObject("diamondsCaption", diamondsCaption);
    r.readComponent("diamondsCaptionText", diamondsCaptionText);
    r.read("availableLine", availableLine);
}

void BoostButton::awake() {
    i = this;
    if (auto* b = gameObject().getComponentInChildren<UiButton>(true)) b->onClick = [this] { onClick(); };
    gameObject().setActive(false);
}

bool BoostButton::canShow() const {
    return GameModel::isNormalGame() && SkillsModel::i && SkillsModel::i->getBoostDistance() > 0;
}

void BoostButton::show() {
    inputReceiver = true;
    shown_ = true;
    showCaption();
    gameObject().setActive(true);
}

void BoostButton::showCaption() {
    if (BoostModel::i && BoostModel::i->getBoostCount() > 0) showFreeCaption();
    else showDiamondsCaption();
}

void BoostButton::showFreeCaption() {
    if (UiText* t = freeCaptionText.get()) t->setText(std::to_string(BoostModel::i->getBoostCount()) + " free");
    if (GameObject* o = freeCaption.get()) o->setActive(true);
    if (GameObject* o = diamondsCaption.get()) o->setActive(false);
}

void BoostButton::showDiamondsCaption() {
    if (UiText* t = diamondsCaptionText.get()) t->setText(std::to_string(BoostModel::i ? BoostModel::i->getBoostCost() : 0));
    if (GameObject* o = freeCaption.get()) o->setActive(false);
    if (GameObject* o = diamondsCaption.get()) o->setActive(true);
}

void BoostButton::hide() {
    inputReceiver = false;
    if (!shown_) return;
    shown_ = false;
    // The hide is immediate: there is no animation to wait for.
    onHideEnd();
}

void BoostButton::onHideEnd() { gameObject().setActive(false); }

void BoostButton::update() {
    GameController* game = GameController::i;
    if (!shown_ || !game) return;
    if (game->currentLine >= availableLine) hide();
    else if (Input::keyDown(Key::Up) || Input::keyDown(Key::W)) onClick();  // the keyboard's boost
}

void BoostButton::onClick() {
    if (!inputReceiver || !BoostModel::i) return;
    // Nothing starts behind the pause overlay.
    if (GameController::i && GameController::i->isGamePaused()) return;
    if (BoostModel::i->getBoostCount() > 0) onClickForFree();
    else onClickForDiamonds();
}

void BoostButton::onClickForFree() {
    BoostModel::i->removeBoost(1);
    if (GameController::i) GameController::i->startBoost();
    if (GameStats::i) GameStats::i->runUseBoost = true;
    hide();
}

void BoostButton::onClickForDiamonds() {
    DiamondsModel* wallet = DiamondsModel::i;
    int32_t cost = BoostModel::i->getBoostCost();
    if (!wallet || !wallet->haveDiamonds(cost)) {
        AudioManager::oneShot("woosh");
        return;
    }
    AudioManager::oneShot("cash_register");
    wallet->removeDiamonds(cost);
    if (GameController::i) GameController::i->startBoost();
    if (GameStats::i) GameStats::i->runUseBoost = true;
    hide();
}

}  // namespace zv
