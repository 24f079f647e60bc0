/*
 * Shows the continue offer and turns clicks, the back key and a countdown into calls on the
 * ContinueFlow service, which sets the price and does the rest. show asks the flow for the cost,
 * listens for video readiness and fills the counter; update runs it down and withdraws at zero.
 * Accepting hides the popup before the flow is called, so the countdown has stopped by then. At
 * most one listener is held at a time, and listener_ is 0 when there is none.
 */
#include "game/ContinueGameController.h"

#include "audio/AudioManager.h"
#include "online/InternetConnectionManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/input/Input.h"
#include "platform/services/RewardedVideo.h"
#include "platform/core/Time.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/scene/Scene.h"
#include "game/ContinueFlow.h"

#include <cmath>

namespace zv {

ZV_REGISTER_COMPONENT(ContinueGameController)


ContinueGameController::~ContinueGameController() {
    if (listener_) RewardedVideo::removeListener(listener_);
}

void ContinueGameController::load(FieldReader& r) {
    Popup::load(r);
    r.read("countdownValue", countdownValue);
    r.readObject("videoButton", videoButton);
    r.readObject("diamondsButton", diamondsButton);
    r.readComponent("diamondsText", diamondsText);
    r.readComponent("countdownText", countdownText);
    r.readComponent("progressBar", progressBar);
    r.read("colorPositive", colorPositive);
    r.read("colorNegative", colorNegative);
    // update divides by this value, and a counter that starts at 0 would never run out, since
    // update returns early on it.
    if (countdownValue < 1) {
        r.error("countdownValue", "at least 1 second");
        countdownValue = 5;
    }
}

void ContinueGameController::awake() {
    gameObject().scene().addService(*this);
    onButtonClick(videoButton, [this] { continueGameForVideo(); });
    onButtonClick(diamondsButton, [this] { continueGameForDiamonds(); });
    gameObject().setActive(false);
}

void ContinueGameController::onDestroy() {
    Popup::onDestroy();
    if (listener_) RewardedVideo::removeListener(listener_);
    // Zeroed so that the destructor does not remove the same listener again.
    listener_ = 0;
}

void ContinueGameController::show() {
    ContinueFlow* flow = findService<ContinueFlow>();
    // Without the flow there is no price and nobody to answer to, so the popup stays closed.
    if (!flow) return;
    Popup::show();
    updateButtonViews(RewardedVideo::isReady());
    // A second show without a hide keeps the listener it has. The callback holds a handle instead
    // of this, so a call after the object is gone finds nothing.
    if (!listener_) {
        ObjectHandle self = handle();
        listener_ = RewardedVideo::addListener([self](bool ready) {
            if (GameObject* o = self.get())
                if (auto* c = o->getComponent<ContinueGameController>()) c->updateButtonViews(ready);
        });
    }
    if (UiText* t = diamondsText.get()) t->setText(std::to_string(flow->getContinueCost()));
    setupBuyButtonColor();
    counter = static_cast<float>(countdownValue);
    if (UiText* t = countdownText.get()) t->setText(std::to_string(countdownValue));
    if (UiImage* bar = progressBar.get()) bar->setFillAmount(1);
    AudioManager::oneShot("woosh");
}

void ContinueGameController::hide() {
    // The countdown stops with the offer, so the results never appear over a revived run.
    counter = 0;
    if (listener_) RewardedVideo::removeListener(listener_);
    listener_ = 0;
    Popup::hide();
}

void ContinueGameController::updateButtonViews(bool isAdReady) {
    // Just one of the two ways is offered at a time: the video when it is ready and there is a
    // connection, diamonds otherwise.
    bool video = isAdReady && InternetConnectionManager::isInternetConnectionAvailable();
    if (GameObject* v = videoButton.get()) v->setActive(video);
    if (GameObject* d = diamondsButton.get()) d->setActive(!video);
}

void ContinueGameController::setupBuyButtonColor() {
    ContinueFlow* flow = findService<ContinueFlow>();
    GameObject* d = diamondsButton.get();
    if (!flow || !d) return;
    // Only the colour tells that the diamonds do not reach; the button still takes clicks, and
    // continueGameForDiamonds checks again.
    if (auto* img = d->getComponent<UiImage>()) img->color = flow->canContinueForDiamonds() ? colorPositive : colorNegative;
}

void ContinueGameController::update() {
    if (!isShown()) return;
    if (counter <= 0) return;
    // Compares whole seconds before and after the step: from 3.02 to 2.97 the ceiling drops from 4
    // to 3, so the text shows 3 and a tick sounds. The last crossing, to 0 or below, plays the end
    // cue instead.
    const float before = std::ceil(counter);
    counter -= Time::deltaTime();
    if (UiText* t = countdownText.get())
        t->setText(std::to_string(static_cast<int>(std::ceil(std::max(0.0f, counter)))));
    if (UiImage* bar = progressBar.get()) bar->setFillAmount(counter / static_cast<float>(countdownValue));
    // A tick as each second goes, and a cue as the offer runs out: the wait after a death is heard.
    if (counter > 0 && std::ceil(counter) < before) AudioManager::oneShot("countdown_tick");
    if (counter <= 0) AudioManager::oneShot("continue_end");
    if (counter <= 0) withdraw();
}

void ContinueGameController::withdraw() {
    // The countdown and the back key both come here; once the offer is hidden, a further call must
    // not end the run again.
    if (!isShown()) return;
    hide();
    if (auto* flow = findService<ContinueFlow>()) flow->withdraw();
}

void ContinueGameController::continueGameForDiamonds() {
    ContinueFlow* flow = findService<ContinueFlow>();
    if (!flow || !isShown()) return;
    AudioManager::oneShot("click");
    // The till rings only for a payment taken; a wallet too short says so with a woosh alone.
    if (!flow->canContinueForDiamonds()) {
        AudioManager::oneShot("woosh");
        return;
    }
    AudioManager::oneShot("cash_register");
    // Hidden before paying, because the flow waits half a second before it revives, and a running
    // countdown could withdraw in that time.
    hide();
    flow->continueGameForDiamonds();
}

void ContinueGameController::continueGameForVideo() {
    ContinueFlow* flow = findService<ContinueFlow>();
    if (!flow || !isShown()) return;
    AudioManager::oneShot("click");
    // The counter stops here too, so the offer cannot run out while the video plays; from now on
    // the flow decides how the run goes on.
    hide();
    flow->continueGameForVideo();
}

}  // namespace zv
