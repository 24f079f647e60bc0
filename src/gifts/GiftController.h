#pragma once
// The gift button (on the title until the main menu takes it): it offers the free gift, with its
// countdown while it waits, or a video gift, and opens it. An opened gift's reward is booked in the store
// before the pop-up shows it and granted as the free gift's box opens (GiftOpeningAnimation), or when
// the pop-up closes if that comes first, granting and clearing in one store write: a game killed in
// between grants the booked reward at its next start, never twice, never not.
// Like the title's other entries it stays out of the focus: G (a gamepad's X) opens it.

#include "gifts/GiftReward.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <functional>
#include <optional>

namespace zv {

class GiftModel;
class GiftRewardController;
class UiImage;
class UiText;

class GiftController : public Component {
    ZV_COMPONENT(GiftController)
public:
    static constexpr const char* ANIM_PREF_GIFT_AVAILABLE_KEY = "gift_available";

    // Fields: giftModel, giftRewardController, caption (a UiText), icon (a UiImage), videoIcon (its
    // picture for the video gift), diamondsCaption (the video gift's panel) with diamondsCaptionAmount,
    // markGameObject (the attention mark). The button is this object's UiButton.
    void load(FieldReader& r) override;
    void awake() override;
    void start() override;
    void update() override;

    // Chooses an offer and shows it.
    void showGift();
    void showGift(GiftType type);
    // Opens the current offer (the button's answer).
    void openGift();
    void openFreeGift();
    void showVideo();
    // Grants the booked reward, if any, clears it in the same store write, then chooses the next offer.
    void obtainBookedReward();
    void obtainReward(const GiftReward& reward);
    // The double by video: the booked reward becomes twice its amount (stored at once); once it was
    // granted (the free gift's opening grants it), the same amount is granted once more.
    void doubleBookedReward();
    void openFacebookGift(std::function<void()> hideAction);
    void openTwitterGift();

    Ref<GiftModel> giftModel;
    Ref<GiftRewardController> giftRewardController;
    Ref<UiText> caption;
    Ref<UiImage> icon;
    std::string videoIcon;
    ObjectHandle diamondsCaption;
    Ref<UiText> diamondsCaptionAmount;
    ObjectHandle markGameObject;
    // The reward won but not granted yet; mirrored in the store ("gift_booked_reward").
    std::optional<GiftReward> bookedReward;
    GiftType originOfRedirect = GiftType::None;
    bool videoGiftSuccess = false;
    bool giftAvailable = false;

private:
    // The reward the last opening granted, while its pop-up may still double it.
    std::optional<GiftReward> grantedReward_;
    // Stores reward as booked, then shows it.
    void book(const GiftReward& reward, GiftType type, std::function<void()> hideAction = {});
    void setButtonEnabled(bool enabled);
    bool titleIsUp() const;
};

}  // namespace zv
