/*
 * Offers a boost until the run reaches availableLine or the boost is taken. show() opens the offer
 * and picks the caption; a tap or key goes through onClick(), which takes a free boost if there is
 * one and turns to diamonds otherwise. A paid boost of either kind is started, reported, marked in
 * the run's statistics and followed by hide(). shown_ drives update() and inputReceiver gates
 * onClick(); show() sets both and hide() clears both.
 */
#include "hud/BoostButton.h"

#include "audio/AudioManager.h"
#include "scoring/GameStats.h"
#include "skills/BoostModel.h"
#include "skills/SkillsModel.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "platform/scene/Scene.h"
#include "progress/DiamondsModel.h"
#include "run/RunContext.h"

namespace zv {

ZV_REGISTER_COMPONENT(BoostButton)



void BoostButton::load(FieldReader& r) {
    r.readObject("freeCaption", freeCaption);
    r.readComponent("freeCaptionText", freeCaptionText);
    r.readObject("diamondsCaption", diamondsCaption);
    r.readComponent("diamondsCaptionText", diamondsCaptionText);
    r.read("availableLine", availableLine);
}

void BoostButton::awake() {
    gameObject().scene().addService(*this);
    if (auto* b = gameObject().getComponentInChildren<UiButton>(true)) b->onClick = [this] { onClick(); };
    // Starts hidden; show() switches the object on again.
    gameObject().setActive(false);
}

bool BoostButton::canShow() const {
    SkillsModel* skillsModel = findService<SkillsModel>();
    // With a boost distance of 0 there is nothing to sell, so no offer appears.
    return GameModel::isNormalGame() && skillsModel && skillsModel->getBoostDistance() > 0;
}

void BoostButton::show() {
    inputReceiver = true;
    shown_ = true;
    // The caption is chosen at each show(), so it follows the current number of free boosts.
    showCaption();
    gameObject().setActive(true);
}

void BoostButton::showCaption() {
    BoostModel* boostModel = findService<BoostModel>();
    if (boostModel && boostModel->getBoostCount() > 0) showFreeCaption();
    else showDiamondsCaption();
}

void BoostButton::showFreeCaption() {
    BoostModel* boostModel = findService<BoostModel>();
    // With 3 boosts left the caption reads "3 free".
    if (UiText* t = freeCaptionText.get()) t->setText(std::to_string(boostModel ? boostModel->getBoostCount() : 0) + " free");
    if (GameObject* o = freeCaption.get()) o->setActive(true);
    if (GameObject* o = diamondsCaption.get()) o->setActive(false);
}

void BoostButton::showDiamondsCaption() {
    BoostModel* boostModel = findService<BoostModel>();
    if (UiText* t = diamondsCaptionText.get()) t->setText(std::to_string(boostModel ? boostModel->getBoostCost() : 0));
    if (GameObject* o = freeCaption.get()) o->setActive(false);
    if (GameObject* o = diamondsCaption.get()) o->setActive(true);
}

void BoostButton::hide() {
    // Cleared even when the offer is not shown, so a late click does nothing.
    inputReceiver = false;
    if (!shown_) return;
    shown_ = false;
    // The hide is immediate: there is no animation to wait for.
    onHideEnd();
}

void BoostButton::onHideEnd() { gameObject().setActive(false); }

void BoostButton::update() {
    RunContext* game = findService<RunContext>();
    if (!shown_ || !game) return;
    // The line is tested before the keys, so a press on the frame that reaches availableLine no
    // longer buys.
    if (game->getCurrentLine() >= availableLine) hide();
    else if (Input::keyDown(Key::Up) || Input::keyDown(Key::W)) onClick();  // the keyboard's boost
}

void BoostButton::onClick() {
    BoostModel* boostModel = findService<BoostModel>();
    if (!inputReceiver || !boostModel) return;
    // Nothing starts behind the pause overlay: the interface still clicks a button the pause holds.
    if (gameObject().isHeld()) return;
    // The count is read again at the click, so payment follows the boosts owned now, whatever the
    // caption says.
    if (boostModel->getBoostCount() > 0) onClickForFree();
    else onClickForDiamonds();
}

void BoostButton::onClickForFree() {
    // Only onClick calls this, once it has found the boost model.
    requireService<BoostModel>()->removeBoost(1);
    if (auto* run = findService<RunContext>()) {
        run->startBoost();
        run->events().boostUsed.emit();
    }
    if (auto* gameStats = findService<GameStats>()) gameStats->runUseBoost = true;
    hide();
}

void BoostButton::onClickForDiamonds() {
    DiamondsModel* wallet = findService<DiamondsModel>();
    // Read once, so the amount checked, taken and reported is the same.
    int32_t cost = requireService<BoostModel>()->getBoostCost();
    // Too few diamonds, or no wallet, leave the offer open with nothing taken.
    if (!wallet || !wallet->haveDiamonds(cost)) {
        AudioManager::oneShot("woosh");
        return;
    }
    AudioManager::oneShot("cash_register");
    wallet->removeDiamonds(cost);
    if (auto* run = findService<RunContext>()) {
        run->events().diamondsSpent.emit(DiamondsModel::Sink::BuyBoost, cost);
        run->startBoost();
        run->events().boostUsed.emit();
    }
    if (auto* gameStats = findService<GameStats>()) gameStats->runUseBoost = true;
    // Clears inputReceiver, so a second tap cannot pay again.
    hide();
}

}  // namespace zv
