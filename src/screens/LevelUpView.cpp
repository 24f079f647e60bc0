/*
 * Shows the reward of a level the player has reached, and sees to it that the reward is granted.
 * showLevel() picks the level and fills the popup, hide() closes it, and settled_ carries between
 * them whether the grant was already asked for. Items are granted on showing, because the name and
 * picture come from the grant's result; diamonds are granted on closing. The music pauses while
 * the popup is up.
 */
#include "screens/LevelUpView.h"

#include "audio/AudioManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Services.h"
#include "platform/services/App.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "progression/LevelManager.h"
#include "share/Screenshot.h"

#include <cmath>
#include <string>

namespace zv {

ZV_REGISTER_COMPONENT(LevelUpView)

namespace {
LevelManager* popupLevels() { return App::services().find<LevelManager>(); }
}  // namespace

void LevelUpView::load(FieldReader& r) {
    Popup::load(r);
    r.readComponent("levelText", levelText);
    r.readComponent("rewardText", rewardText);
    r.readComponent("rewardPicture", rewardPicture);
    r.readObject("shareButton", shareButton);
    r.readObject("closeButton", closeButton);
    r.readObject("glow", glow);
    r.read("diamondPicture", diamondPicture);
    r.read("starRotationSpeed", starRotationSpeed);
}

void LevelUpView::awake() {
    onButtonClick(closeButton, [this] {
        if (isShown()) hide();
    });
    onButtonClick(shareButton, [this] { onShareButtonClick(); });
    gameObject().setActive(false);
}

void LevelUpView::showLevel() {
    LevelManager* levels = popupLevels();
    // Here giveLevelReward() serves as the number of the level still owed a reward, with zero or
    // less meaning none. A popup already up is left alone, so its level and reward cannot change
    // under the player.
    if (isShown() || !levels || levels->giveLevelReward() <= 0) return;
    levelNo_ = levels->giveLevelReward();
    const LevelModel* level = levels->levelById(levelNo_);
    reward_ = levels->rewardOf(level);
    settled_ = false;
    RewardObject item;
    if (reward_.rewardType != RewardModel::RewardType::DIAMONDS) {
        // An item is the player's from the moment it is shown, with the debt cleared alongside.
        if (auto granted = levels->grantLevelReward(LevelManager::Catalogues::fromScene())) {
            reward_ = granted->reward;
            item = granted->item;
        }
        // Set even when the grant returned nothing, so hide() does not ask a second time; the text
        // then comes from an empty item.
        settled_ = true;
    }
    if (UiText* t = levelText.get()) t->setKey("LEVEL_UP_LEVEL_TEXT", {std::to_string(levelNo_)});
    // Worked out after the grant, which may have replaced reward_.
    const bool diamonds = reward_.rewardType == RewardModel::RewardType::DIAMONDS;
    if (UiText* t = rewardText.get()) {
        if (diamonds) t->setKey("LEVEL_UP_DIAMONDS_TEXT", {std::to_string(reward_.rewardValue)});
        else t->setText(item.name);
    }
    if (UiImage* img = rewardPicture.get()) {
        img->image = diamonds ? diamondPicture : item.sprite;
        img->gameObject().setActive(!img->image.empty());
    }
    // Brings the buttons back if an earlier share left them hidden.
    setButtonsShown(true);
    clock_ = 0;
    Popup::show();
    if (auto* audio = findService<AudioManager>()) {
        audio->pauseMusic();
        audio->playOneShot("mission_level_up");
        audio->playSound("magic_dust", true);
    }
}

void LevelUpView::hide() {
    // Without this, hiding a popup that is not up would restart the music, click and settle a
    // reward that was never shown.
    if (!isShown()) {
        Popup::hide();
        return;
    }
    if (auto* audio = findService<AudioManager>()) {
        audio->stopSound("magic_dust");
        audio->unPauseMusic();
        audio->playOneShot("click");
    }
    if (!settled_) {
        // Set before the call, so that a hide() reached from within the grant would not grant
        // again.
        settled_ = true;
        if (LevelManager* levels = popupLevels()) levels->grantLevelReward(LevelManager::Catalogues::fromScene());
    }
    Popup::hide();
}

void LevelUpView::update() {
    if (!isShown()) return;
    // Starts from 0 at each showing, so the glow begins at its normal size and then swings between
    // 0.94 and 1.06. A speed of 2 gives one pulse in about 3.1 seconds.
    clock_ += Time::deltaTime();
    // The glow breathes; our interface draws no rotation, so its turn becomes a slow pulse.
    if (GameObject* o = glow.get())
        o->transform().setLocalScale(Vec2{1, 1} * (1 + 0.06f * std::sin(clock_ * starRotationSpeed)));
}

void LevelUpView::setButtonsShown(bool shown) {
    if (GameObject* o = shareButton.get()) o->setActive(shown);
    if (GameObject* o = closeButton.get()) o->setActive(shown);
}

void LevelUpView::onShareButtonClick() {
    if (!isShown()) return;
    AudioManager::oneShot("click");
    auto* screenshot = findService<Screenshot>();
    if (!screenshot) {
        Log::warn("level up: no screenshot service to share with");
        return;
    }
    // The picture shows the pop-up without its buttons; they come back once it is taken and shared.
    setButtonsShown(false);
    // The callback can come after this view is gone, so it holds a Ref and checks it rather than
    // capturing this. Until it runs, the close button stays hidden as well.
    Ref<LevelUpView> self = this;
    screenshot->shareLevelUp([self] {
        if (LevelUpView* v = self.get()) v->setButtonsShown(true);
    });
}

}  // namespace zv
