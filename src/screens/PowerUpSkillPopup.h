#pragma once
// The offer of the skills power-up, over the skills screen: one button, for a rewarded video when one
// can be shown, else for diamonds (coloured by whether the wallet holds the price), and a close button.
// The skills screen decides and sells (SkillsController); this pop-up shows the offer it is given.

#include "platform/scene/Handle.h"
#include "platform/core/Math.h"
#include "screens/Popup.h"

#include <cstdint>

namespace zv {

class UiImage;
class UiText;

class PowerUpSkillPopup : public Popup {
    ZV_COMPONENT(PowerUpSkillPopup)
public:
    // Fields: diamondsButton, videoButton, closeButton (objects with a UiButton), priceText, message
    // (its text's key takes the power-up's minutes as {0}), diamondsOnColor, diamondsOffColor.
    void load(FieldReader& r) override;
    void awake() override;
    // Its own back: the close button's answer.
    void onBackButtonHandler() override;

    // Shows the offer for this state (SkillsController's ANIMATION_BOOST_BUTTON_STATE_...) and price.
    void setOffer(int32_t state, int32_t cost, int32_t minutes);
    int32_t offerState() const { return state_; }

    ObjectHandle diamondsButton;
    ObjectHandle videoButton;
    ObjectHandle closeButton;
    Ref<UiText> priceText;
    Ref<UiText> message;
    Color diamondsOnColor{0.3f, 0.73f, 0.39f, 1};
    Color diamondsOffColor{0.78f, 0.33f, 0.24f, 1};

private:
    int32_t state_ = 0;
};

}  // namespace zv
