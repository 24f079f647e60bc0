#pragma once
// The pop-up that shows what a gift gave: the reward's picture and caption, a claim button, and for a
// free gift of diamonds or boosts the offer to double it by watching a rewarded video. Closing it (claim
// or back) hands the booked reward to the GiftController, which grants it.

#include "gifts/GiftReward.h"
#include "platform/scene/Handle.h"
#include "screens/Popup.h"

#include <functional>
#include <optional>

namespace zv {

class UiImage;
class UiText;

class GiftRewardController : public Popup {
    ZV_COMPONENT(GiftRewardController)
public:
    // Fields: text, image, claimButton, doubleButton, backButton (objects with a UiButton).
    void load(FieldReader& r) override;
    void awake() override;
    void onBackButtonHandler() override { hide(); }

    // Shows reward (caption and picture) as won from a gift of giftType; hideAction runs once it closes.
    void show(const GiftReward& reward, GiftType giftType, std::function<void()> hideAction = {});
    void hide() override;
    // The double offer, shown when a rewarded video can be shown.
    void showDoubleAds();
    void onClickDoubleAds();

    Ref<UiText> text;
    Ref<UiImage> image;
    ObjectHandle claimButton;
    ObjectHandle doubleButton;
    ObjectHandle backButton;
    // The reward a double repeats (diamonds and boosts only).
    std::optional<GiftReward> currentReward;
    GiftType currentGiftType = GiftType::None;
    std::function<void()> hideAction;

private:
    void setDoubleShown(bool shown);
    bool doubled_ = false;
};

}  // namespace zv
