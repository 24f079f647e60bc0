/*
 * Presents the results of a finished run and lets the player leave, share or double the diamonds.
 * show() takes a snapshot of score, run diamonds and wallet, decides which offers are available
 * and lays them out. update() then counts the wallet label from shownWallet_ up to wallet_, and
 * stays idle once they meet. A video's result raises wallet_, which sets the same count going
 * again. Both ways out go through leaveTo(), which accepts one answer.
 */
#include "screens/NormalStatsController.h"

#include "analytics/AnalyticsManager.h"
#include "audio/AudioManager.h"
#include "effects/EffectsController.h"
#include "online/InternetConnectionManager.h"
#include "platform/core/Localisation.h"
#include "platform/core/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/services/App.h"
#include "platform/services/RewardedVideo.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "progress/DiamondsModel.h"
#include "run/RunContext.h"
#include "scoring/GameStats.h"
#include "scoring/ScoreModel.h"
#include "screens/RateUsPopup.h"
#include "screens/SharePicturePopup.h"
#include "share/Screenshot.h"
#include "notices/NotificationIconController.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zv {

ZV_REGISTER_COMPONENT(NormalStatsController)

void NormalStatsController::load(FieldReader& r) {
    Popup::load(r);
    r.readComponent("scoreText", scoreText);
    r.readComponent("bestScoreText", bestScoreText);
    r.readComponent("shareCaptionText", shareCaptionText);
    r.readComponent("diamondsText", diamondsText);
    r.readComponent("collectedText", collectedText);
    r.readObject("doubleDiamondsButton", doubleDiamondsButton);
    r.readObject("retryButton", retryButton);
    r.readObject("menuButton", menuButton);
    r.readObject("shareButton", shareButton);
    r.readComponent("rateUsPopup", rateUsPopup);
    r.readComponent("sharePopup", sharePopup);
    // Read without a floor; update() applies its own minimum before dividing by it.
    r.read("walletCountSeconds", walletCountSeconds);
}

void NormalStatsController::awake() {
    onButtonClick(retryButton, [this] { restartGame(); });
    onButtonClick(menuButton, [this] { backToMenu(); });
    onButtonClick(doubleDiamondsButton, [this] { onClickDoubleDiamonds(); });
    onButtonClick(shareButton, [this] { onClickShare(); });
    // Starts hidden; Popup::show() activates the object when the results are due.
    gameObject().setActive(false);
}

void NormalStatsController::show() {
    Popup::show();
    ScoreModel* scoreModel = findService<ScoreModel>();
    const int32_t score = scoreModel ? scoreModel->getScore() : 0;
    const int32_t best = scoreModel ? scoreModel->getHighscore() : 0;
    // The best follows the score during the run, so a new best (or one matched) reads as the score.
    const bool newBest = scoreModel && scoreModel->isHighscore() && score > 0;
    // One label serves both cases: the new-best line takes the place of the share caption.
    if (UiText* t = shareCaptionText.get()) t->setText(Localisation::get(newBest ? "HIGHSCORE_TXT" : "SHARE_TXT"));
    if (newBest) {
        if (auto* effects = findService<EffectsController>()) effects->showConfetti();
        if (RateUsPopup* rateUs = rateUsPopup.get()) rateUs->tryOpenRateUsPopup(score);
    }
    // Counts each Normal or Hard result, new best or not, after the prompt above has had its try.
    if (RateUsPopup* rateUs = rateUsPopup.get(); rateUs && (GameModel::isNormalGame() || GameModel::isHardGame()))
        rateUs->updateRateUsGameCounter();
    const GameStats* stats = findService<GameStats>();
    // Without stats the run counts as 0 diamonds, which also withholds the doubling offer.
    collected_ = stats ? stats->runPickupDiamond : 0;
    DiamondsModel* wallet = findService<DiamondsModel>();
    wallet_ = wallet ? wallet->diamonds() : 0;
    // The wallet counts up from what it held before this run's diamonds.
    shownWallet_ = static_cast<float>(std::max(0, wallet_ - collected_));
    if (UiText* t = scoreText.get()) t->setText(std::to_string(score));
    if (UiText* t = bestScoreText.get()) t->setText(std::to_string(best));
    if (UiText* t = collectedText.get()) t->setText(std::to_string(collected_));
    // The label opens on the old amount: a wallet of 120 after a run that collected 15 first reads
    // 105.
    if (UiText* t = diamondsText.get()) t->setText(std::to_string(static_cast<int32_t>(shownWallet_)));
    // Needs a loaded video, a connection and at least one diamond, since doubling 0 would give
    // nothing.
    const bool offerDouble =
        RewardedVideo::isReady() && InternetConnectionManager::isInternetConnectionAvailable() && collected_ >= 1;
    if (GameObject* o = doubleDiamondsButton.get()) o->setActive(offerDouble);
    // The picture is cut from the capture taken at the death, once for this game over.
    Screenshot* screenshot = findService<Screenshot>();
    // The result decides whether the share button appears; with no Screenshot service there is
    // nothing to share.
    const bool canShare = screenshot && screenshot->show();
    if (GameObject* o = shareButton.get()) o->setActive(canShare);
    layOutOffers(canShare, offerDouble);
    // Comes after the buttons have been switched on or off, so the icons are refreshed for the
    // final layout.
    NotificationIconController::refreshAllUnder(gameObject());
    AudioManager::oneShot("woosh");
}

void NormalStatsController::update() {
    if (!isShown() || shownWallet_ >= static_cast<float>(wallet_)) return;
    // The speed comes from the run's diamonds: 15 over 0.6 seconds is 25 a second, which takes 105
    // to 120 in 0.6 seconds. The minimums keep the speed above 0 when nothing was collected and
    // the divisor above 0 when the field is 0.
    const float step = std::max(1.0f, static_cast<float>(collected_)) / std::max(0.05f, walletCountSeconds);
    // Clamped to wallet_ itself, so the early return above takes over once the count is done.
    shownWallet_ = std::min(static_cast<float>(wallet_), shownWallet_ + step * Time::deltaTime());
    if (UiText* t = diamondsText.get()) t->setText(std::to_string(static_cast<int32_t>(std::floor(shownWallet_))));
}

// Undefined stands for the menu here, so this leaves without starting another run.
void NormalStatsController::backToMenu() { leaveTo(GameModel::GameMode::Undefined); }

// Passes on the mode that is current at the click, so a Hard run is followed by a Hard run.
void NormalStatsController::restartGame() { leaveTo(GameModel::gameMode); }

void NormalStatsController::layOutOffers(bool share, bool doubled) {
    // Side by side when both are offered; one alone takes the row's whole width.
    auto place = [](const ObjectHandle& button, float x, float width) {
        if (GameObject* o = button.get())
            if (auto* r = o->getComponent<UiRect>()) {
                r->anchoredPosition.x = x;
                r->sizeDelta.x = width;
            }
    };
    const bool both = share && doubled;
    // With a row of 620 and a gap of 40 each button is 290 wide and sits 165 to its side of the
    // middle: 290 + 40 + 290 fills the row.
    const float gap = 40, each = (OFFER_ROW_WIDTH - gap) * 0.5f, offset = (each + gap) * 0.5f;
    // When just one is offered, both get the full-width place, but show() has deactivated the
    // other.
    place(shareButton, both ? -offset : 0, both ? each : OFFER_ROW_WIDTH);
    place(doubleDiamondsButton, both ? offset : 0, both ? each : OFFER_ROW_WIDTH);
}

void NormalStatsController::onClickShare() {
    AudioManager::oneShot("click");
    // The picture pop-up is preferred; without one the score is shared directly.
    if (SharePicturePopup* share = sharePopup.get()) share->show();
    else if (Screenshot* screenshot = findService<Screenshot>()) screenshot->shareScore();
}

void NormalStatsController::onClickDoubleDiamonds() {
    // The offer is used up even when the video does not play to its end.
    if (GameObject* o = doubleDiamondsButton.get()) o->setActive(false);
    // The callback keeps a handle, not this: the scene may be gone by the time the video answers,
    // and the handle then yields null and nothing happens.
    ObjectHandle self = handle();
    RewardedVideo::show([self] {
        if (GameObject* o = self.get())
            if (auto* c = o->getComponent<NormalStatsController>()) c->handleDoubleRewardVideoResult();
    });
}

void NormalStatsController::handleDoubleRewardVideoResult() {
    if (auto* analytics = App::services().find<AnalyticsManager>()) analytics->handleDoubleReward("diamonds");
    if (DiamondsModel* wallet = findService<DiamondsModel>()) {
        // Must come before collected_ is doubled. A run of 15 adds 15 more here and then reads 30;
        // in the other order the wallet would gain 30.
        wallet->addDiamonds(collected_);
        // Raising wallet_ above shownWallet_ is what restarts the count in update(). From 120 to
        // 135, with collected_ now 30, it runs at 50 a second and takes 0.3 seconds.
        wallet_ = wallet->diamonds();
    }
    // The run's figure doubles in its own label; the wallet counts up to what it now holds.
    collected_ *= 2;
    if (UiText* t = collectedText.get()) t->setText(std::to_string(collected_));
}

}  // namespace zv
