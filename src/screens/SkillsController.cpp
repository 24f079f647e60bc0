/*
 * Runs the skills screen: opening and closing it, selling skill levels and starting the timed
 * power-up. A row sets currentSkill and calls upgradeCurrentSkill(), while the power-up goes
 * through the pop-up and ends in SkillsModel::powerUpSkills(), by video or by diamonds. shown_
 * guards opening, closing and the per-frame work, which keeps view registration and journal
 * entries in pairs. boostButtonState remembers the offer last given to the pop-up, so update() can
 * tell when it has gone stale.
 */
#include "screens/SkillsController.h"

#include "analytics/AnalyticsManager.h"
#include "audio/AudioManager.h"
#include "online/InternetConnectionManager.h"
#include "platform/core/Localisation.h"
#include "platform/core/ScreenJournal.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/App.h"
#include "platform/services/RewardedVideo.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "progress/DiamondsModel.h"
#include "screens/GameMenuController.h"
#include "screens/PowerUpSkillPopup.h"
#include "screens/SkillButtonController.h"
#include "tutorial/TutorialManager.h"

#include <cstdio>

namespace zv {

ZV_REGISTER_COMPONENT(SkillsController)

namespace {
AnalyticsManager* analytics() { return App::services().find<AnalyticsManager>(); }

// Pads to two digits, so 5 becomes "05"; 24 bytes hold any 64-bit value with its sign and
// terminator.
std::string twoDigits(int64_t n) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(n));
    return buf;
}
}  // namespace

void SkillsController::load(FieldReader& r) {
    r.readComponent("powerUpPopup", powerUpPopup);
    r.readObject("backButton", backButton);
    r.readObject("firstButton", firstButton);
    r.readComponent("expiresInText", expiresInText);
    r.read("expiresInHoursFormat", expiresInHoursFormat);
    r.read("expiresInMinutesFormat", expiresInMinutesFormat);
    r.read("expiresInSecondsFormat", expiresInSecondsFormat);
}

void SkillsController::awake() {
    // The rows find the screen as this service when their buttons are pressed.
    gameObject().scene().addService(*this);
    if (GameObject* o = backButton.get())
        if (auto* b = o->getComponent<UiButton>()) b->onClick = [this] { onBackButtonHandler(); };
    gameObject().setActive(false);
}

void SkillsController::showSkills() {
    // A repeated call must not register the view or journal the opening a second time.
    if (shown_) return;
    shown_ = true;
    registerView();
    gameObject().setActive(true);
    journal(true);
    if (GameObject* o = firstButton.get())
        if (auto* b = o->getComponent<UiButton>()) UiSystem::setFocus(b, !Input::pointerLastUsed());
    if (TutorialManager* t = findService<TutorialManager>(); t && t->isSkillsTutorialConditions())
        t->tryShowTutorialStep(TutorialManager::TUTORIAL_SHOW_UPGRADE_SKILL_BUTTON, 0.2f);
}

void SkillsController::hideSkills() {
    if (!shown_) return;
    shown_ = false;
    unregisterView();
    // The pop-up is closed along with the screen, or the offer would stay open over the title.
    hidePowerUpPopup();
    journal(false);
    gameObject().setActive(false);
}

void SkillsController::onDestroy() {
    // hideSkills() clears shown_, so a screen that was closed normally is not journaled as closed
    // again.
    if (shown_) journal(false);
    shown_ = false;
}

void SkillsController::journal(bool shown) const {
    const auto* canvas = gameObject().getComponent<UiCanvas>();
    // The canvas's own screen name is preferred; an object without a canvas, or with an empty name
    // there, is recorded under the object's name.
    ScreenJournal::record(canvas && !canvas->screen.empty() ? canvas->screen : gameObject().name(), shown);
}

void SkillsController::onBackButtonHandler() {
    if (!shown_) return;
    // The lesson on screen asks for its button: back waits until it is pressed.
    if (TutorialManager* t = findService<TutorialManager>(); t && t->isShow()) return;
    AudioManager::oneShot("click");
    hideSkills();
    if (auto* menu = findService<GameMenuController>()) menu->showMainMenu();
}

void SkillsController::selectSkill(const SkillButtonController& button) { currentSkill = button.skill; }

// Looks only at the price, not at whether the skill is maxed, so callers test isMaxed first. A
// missing service counts as not affordable.
bool SkillsController::haveDiamonds(SkillsModel::Skills skill) {
    SkillsModel* skills = findService<SkillsModel>();
    DiamondsModel* wallet = findService<DiamondsModel>();
    return skills && wallet && wallet->haveDiamonds(skills->getUpgradeCost(skill));
}

// Each skill is weighed against the whole wallet, not against what is left after the others: with
// 100 diamonds and two skills at 80 the count is 2, though only one can be bought.
int32_t SkillsController::availableUpgradeCount(const std::vector<SkillsModel::Skills>& list) {
    SkillsModel* skills = findService<SkillsModel>();
    if (!skills) return 0;
    int32_t n = 0;
    for (SkillsModel::Skills s : list)
        if (!skills->isMaxed(s) && haveDiamonds(s)) n++;
    return n;
}

void SkillsController::upgradeCurrentSkill() {
    SkillsModel* skills = findService<SkillsModel>();
    DiamondsModel* wallet = findService<DiamondsModel>();
    if (!skills || !wallet || skills->isMaxed(currentSkill)) return;
    // The price is read before the upgrade because afterwards getUpgradeCost would answer for the
    // following level; the payment and the analytics both use this value.
    const int32_t cost = skills->getUpgradeCost(currentSkill);
    if (!wallet->haveDiamonds(cost)) {
        AudioManager::oneShot("woosh");
        return;
    }
    AudioManager::oneShot("cash_register");
    wallet->removeDiamonds(cost);
    skills->upgradeSkill(currentSkill);
    if (AnalyticsManager* a = analytics()) {
        // Read after upgradeSkill(), so the level reported is the one just bought.
        a->handleUpgradeSkill(skills->getSkillDef(currentSkill).name, skills->getSkillRealLevel(currentSkill));
        a->handleDiamondSink(cost, DiamondsModel::Sink::UpgradeSkill);
    }
}

void SkillsController::onBoostSkillPopupClick() {
    SkillsModel* skills = findService<SkillsModel>();
    if (!shown_ || !skills || skills->isBoostActive()) return;
    showPowerUpPopup();
}

void SkillsController::showPowerUpPopup() {
    PowerUpSkillPopup* popup = powerUpPopup.get();
    SkillsModel* skills = findService<SkillsModel>();
    if (!popup || !skills || popup->isShown()) return;
    // Under the upgrade lesson only the helmet's button answers (the focus can reach this one).
    if (TutorialManager* t = findService<TutorialManager>(); t && t->isBusy()) return;
    // The offer is set before the pop-up shows, so it never opens with the state of an earlier
    // visit.
    updateBoostPopupState(skills->getPowerUpCost());
    popup->show();
}

void SkillsController::hidePowerUpPopup() {
    if (PowerUpSkillPopup* popup = powerUpPopup.get(); popup && popup->isShown()) popup->hide();
}

// A video wins even when the wallet could pay, but it needs both a ready video and a connection.
// Otherwise the wallet decides between DIAMONDS_ON and DIAMONDS_OFF, and a missing wallet gives
// DIAMONDS_OFF.
int32_t SkillsController::offerFor(int32_t cost) {
    DiamondsModel* wallet = findService<DiamondsModel>();
    if (RewardedVideo::isReady() && InternetConnectionManager::isInternetConnectionAvailable())
        return ANIMATION_BOOST_BUTTON_STATE_VIDEO;
    return wallet && wallet->haveDiamonds(cost) ? ANIMATION_BOOST_BUTTON_STATE_DIAMONDS_ON
                                                : ANIMATION_BOOST_BUTTON_STATE_DIAMONDS_OFF;
}

void SkillsController::updateBoostPopupState(int32_t cost) {
    SkillsModel* skills = findService<SkillsModel>();
    boostButtonState = offerFor(cost);
    if (PowerUpSkillPopup* popup = powerUpPopup.get())
        popup->setOffer(boostButtonState, cost, skills ? skills->boostDurationMinutes : 0);
}

void SkillsController::onBoostForVideoClick() {
    AudioManager::oneShot("click");
    hidePowerUpPopup();
    // The screen may be gone (a reload) by the time the video ends: its handle says.
    ObjectHandle self = handle();
    RewardedVideo::show([self] {
        if (GameObject* o = self.get())
            if (auto* screen = o->getComponent<SkillsController>()) screen->boostForVideoResult();
    });
}

void SkillsController::boostForVideoResult() {
    SkillsModel* skills = findService<SkillsModel>();
    if (!skills || skills->isBoostActive()) return;
    skills->powerUpSkills();
    if (AnalyticsManager* a = analytics()) a->handlePowerUpSkills("video");
}

void SkillsController::onBoostForDiamondsClick() {
    AudioManager::oneShot("click");
    hidePowerUpPopup();
    SkillsModel* skills = findService<SkillsModel>();
    DiamondsModel* wallet = findService<DiamondsModel>();
    // Checked before any payment, so diamonds are not taken while a power-up is already running.
    if (!skills || !wallet || skills->isBoostActive()) return;
    // Price and wallet are read again at the click instead of relying on the offer on display. The
    // pop-up has closed by now, so a wallet too short ends with the offer gone and nothing spent.
    const int32_t cost = skills->getPowerUpCost();
    if (!wallet->haveDiamonds(cost)) {
        AudioManager::oneShot("woosh");
        return;
    }
    wallet->removeDiamonds(cost);
    skills->powerUpSkills();
    AudioManager::oneShot("cash_register");
    if (AnalyticsManager* a = analytics()) {
        a->handlePowerUpSkills("diamonds");
        a->handleDiamondSink(cost, DiamondsModel::Sink::PowerUpSkill);
    }
}

void SkillsController::onPowerUpSkillPopupHideClick() {
    AudioManager::oneShot("click");
    hidePowerUpPopup();
}

void SkillsController::powerUpSkills() {
    if (SkillsModel* skills = findService<SkillsModel>()) skills->powerUpSkills();
}

void SkillsController::updateCountdown() {
    SkillsModel* skills = findService<SkillsModel>();
    UiText* t = expiresInText.get();
    if (!skills || !t || !skills->isBoostActive()) return;
    const int64_t left = skills->getBoostExpiresIn();
    // The operators run left to right: 3725 seconds give 1 hour, 3725 % 3600 = 125, 125 / 60 = 2
    // minutes, and 5 seconds. That shows as "1" and "02", since the hours text leaves the seconds
    // out; 125 seconds show as "2" and "05", and 45 as "45" alone.
    const int64_t hours = left / 3600, minutes = left % 3600 / 60, seconds = left % 60;
    std::string text;
    if (hours > 0) text = Localisation::get(expiresInHoursFormat, {std::to_string(hours), twoDigits(minutes)});
    else if (minutes > 0) text = Localisation::get(expiresInMinutesFormat, {std::to_string(minutes), twoDigits(seconds)});
    else text = Localisation::get(expiresInSecondsFormat, {std::to_string(seconds)});
    // The text is built every frame but handed over only when it differs, which is at most about
    // once a second.
    if (text != t->text()) t->setText(std::move(text));
}

void SkillsController::update() {
    if (!shown_) return;
    updateCountdown();
    // A video that becomes ready, or a wallet that changes, changes the offer while it is up.
    PowerUpSkillPopup* popup = powerUpPopup.get();
    SkillsModel* skills = findService<SkillsModel>();
    // The offer is worked out every frame while the pop-up is up, but the pop-up is touched only
    // when the state differs from the one it was last given.
    if (popup && popup->isShown() && skills && offerFor(skills->getPowerUpCost()) != boostButtonState)
        updateBoostPopupState(skills->getPowerUpCost());
}

}  // namespace zv
