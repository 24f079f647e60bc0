/*
 * Runs the gift pop-up from the reward it is given to the moment it closes. Showing it resets the
 * state of the previous gift, fills in caption and picture, and decides on the double offer. A
 * watched video doubles the booking held by the GiftController, while the pop-up changes only its
 * caption. Claim and back both end in the same hide, which asks for the booked reward.
 */
#include "gifts/GiftRewardController.h"

#include "analytics/AnalyticsManager.h"
#include "audio/AudioManager.h"
#include "gifts/GiftController.h"
#include "gifts/GiftOpeningAnimation.h"
#include "online/InternetConnectionManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/services/App.h"
#include "platform/services/RewardedVideo.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace zv {

ZV_REGISTER_COMPONENT(GiftRewardController)

void GiftRewardController::load(FieldReader& r) {
    Popup::load(r);
    r.readComponent("text", text);
    r.readComponent("image", image);
    r.readObject("claimButton", claimButton);
    r.readObject("doubleButton", doubleButton);
    r.readObject("backButton", backButton);
}

void GiftRewardController::awake() {
    onButtonClick(claimButton, [this] { hide(); });
    onButtonClick(backButton, [this] { hide(); });
    onButtonClick(doubleButton, [this] { onClickDoubleAds(); });
    gameObject().setActive(false);
}

void GiftRewardController::show(const GiftReward& reward, GiftType giftType, std::function<void()> action) {
    currentGiftType = giftType;
    hideAction = std::move(action);
    doubled_ = false;
    // Stays empty for an item reward, which makes onClickDoubleAds return early.
    currentReward.reset();
    Popup::show();
    if (AudioManager* audio = findService<AudioManager>()) audio->pauseMusic();
    if (UiText* t = text.get()) t->setText(reward.caption);
    if (UiImage* i = image.get()) {
        i->image = reward.sprite;
        i->gameObject().setActive(!reward.sprite.empty());
    }
    AudioManager::oneShot("woosh");
    setDoubleShown(false);
    defaultButton = claimButton;
    if (!reward.isItem()) {
        currentReward = reward;
        if (giftType != GiftType::Video && giftType != GiftType::GalaxyBonus) showDoubleAds();
    }
}

void GiftRewardController::showDoubleAds() {
    setDoubleShown(RewardedVideo::isReady() && InternetConnectionManager::isInternetConnectionAvailable());
}

void GiftRewardController::setDoubleShown(bool shown) {
    if (GameObject* d = doubleButton.get()) d->setActive(shown);
}

void GiftRewardController::onClickDoubleAds() {
    if (!isShown() || doubled_ || !currentReward) return;
    // The callback may run after this object is gone, so it holds a handle and looks the component
    // up again instead of capturing this.
    ObjectHandle self = handle();
    RewardedVideo::show([self] {
        GameObject* o = self.get();
        auto* popup = o ? o->getComponent<GiftRewardController>() : nullptr;
        // Checked again because the pop-up may have closed while the video played.
        if (!popup || !popup->isShown() || popup->doubled_ || !popup->currentReward) return;
        popup->doubled_ = true;
        if (auto* a = App::services().find<AnalyticsManager>()) a->handleDoubleReward("gift");
        // The booked reward itself doubles: granted once, when the pop-up closes, however it closes.
        if (GiftController* gifts = findService<GiftController>()) gifts->doubleBookedReward();
        // currentReward keeps its single amount: 150 shows as "+300" here.
        if (UiText* t = popup->text.get()) t->setText("+" + std::to_string(popup->currentReward->amount * 2));
        popup->setDoubleShown(false);
    });
}

void GiftRewardController::hide() {
    if (!isShown()) return;
    if (AudioManager* audio = findService<AudioManager>()) audio->unPauseMusic();
    setDoubleShown(false);
    // Stopped before the grant below, so that its opening event cannot fire after the close.
    if (GiftOpeningAnimation* opening = findService<GiftOpeningAnimation>()) opening->stop();
    Popup::hide();
    if (GiftController* gifts = findService<GiftController>()) gifts->obtainBookedReward();
    if (auto action = std::move(hideAction)) {
        // Emptied before the call, so an action that shows this pop-up again keeps the new
        // hideAction it sets.
        hideAction = {};
        action();
    }
}

}  // namespace zv
