/*
 * Draws the offer that SkillsController hands to setOffer() and sends the clicks of its three
 * buttons back to that controller. No price is checked and nothing is bought here, so the pop-up
 * can't disagree with the screen about a sale.
 */
#include "screens/PowerUpSkillPopup.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "screens/SkillsController.h"

#include <string>

namespace zv {

ZV_REGISTER_COMPONENT(PowerUpSkillPopup)

void PowerUpSkillPopup::load(FieldReader& r) {
    Popup::load(r);
    r.readObject("diamondsButton", diamondsButton);
    r.readObject("videoButton", videoButton);
    r.readObject("closeButton", closeButton);
    r.readComponent("priceText", priceText);
    r.readComponent("message", message);
    r.read("diamondsOnColor", diamondsOnColor);
    r.read("diamondsOffColor", diamondsOffColor);
}

void PowerUpSkillPopup::awake() {
    // The controller is looked up at click time, so a click in a scene without one does nothing.
    onButtonClick(diamondsButton, [] {
        if (auto* screen = findService<SkillsController>()) screen->onBoostForDiamondsClick();
    });
    onButtonClick(videoButton, [] {
        if (auto* screen = findService<SkillsController>()) screen->onBoostForVideoClick();
    });
    onButtonClick(closeButton, [] {
        if (auto* screen = findService<SkillsController>()) screen->onPowerUpSkillPopupHideClick();
    });
    gameObject().setActive(false);
}

void PowerUpSkillPopup::onBackButtonHandler() {
    // Back takes the close button's path and so gets its click sound. Without a controller the
    // pop-up still has to hide itself, or it would stay on top and keep the back key.
    if (auto* screen = findService<SkillsController>()) screen->onPowerUpSkillPopupHideClick();
    else hide();
}

void PowerUpSkillPopup::setOffer(int32_t state, int32_t cost, int32_t minutes) {
    state_ = state;
    // The other states all count as diamonds, so one of the two buttons is on and the other off.
    const bool video = state == SkillsController::ANIMATION_BOOST_BUTTON_STATE_VIDEO;
    if (GameObject* v = videoButton.get()) v->setActive(video);
    if (GameObject* d = diamondsButton.get()) {
        d->setActive(!video);
        if (auto* image = d->getComponent<UiImage>())
            image->color = state == SkillsController::ANIMATION_BOOST_BUTTON_STATE_DIAMONDS_ON ? diamondsOnColor
                                                                                                : diamondsOffColor;
    }
    if (UiText* t = priceText.get()) t->setText(std::to_string(cost));
    // Setting the same key again swaps only its argument: minutes = 30 puts "30" in place of {0}.
    // A text without a key is left as it is.
    if (UiText* m = message.get(); m && !m->key().empty()) m->setKey(m->key(), {std::to_string(minutes)});
    // Enter or A lands on the offer.
    defaultButton = video ? videoButton : diamondsButton;
}

}  // namespace zv
