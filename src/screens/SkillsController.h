#pragma once
// The skills screen, opened from the title: each skill's row (SkillButtonController) with its levels
// and the price of the next, bought with diamonds here; and the timed power-up of every skill, offered
// in its pop-up (PowerUpSkillPopup) for diamonds or a rewarded video, with its countdown while it runs.
// A full screen that answers the back key (its back button too): it returns to the title.
//
// Every purchase is told to analytics ("upgrade_skill", "power_up_skills", "diamond_sink"). A wallet
// too short leaves everything as it was and says so with "woosh".

#include "platform/scene/Handle.h"
#include "screens/BackViewBehaviour.h"
#include "skills/SkillsModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

class PowerUpSkillPopup;
class SkillButtonController;
class UiText;

class SkillsController : public BackViewBehaviour {
    ZV_COMPONENT(SkillsController)
public:
    // The power-up pop-up's offer: a video, diamonds the wallet holds, diamonds it does not.
    static constexpr int32_t ANIMATION_BOOST_BUTTON_STATE_VIDEO = 1;
    static constexpr int32_t ANIMATION_BOOST_BUTTON_STATE_DIAMONDS_ON = 2;
    static constexpr int32_t ANIMATION_BOOST_BUTTON_STATE_DIAMONDS_OFF = 3;

    // Fields: powerUpPopup (the object with the PowerUpSkillPopup), backButton, firstButton (where the
    // keyboard focus lands when the screen opens), expiresInText, and the countdown's three text keys
    // expiresInHoursFormat ({0} hours, {1} minutes), expiresInMinutesFormat ({0} minutes, {1} seconds),
    // expiresInSecondsFormat ({0} seconds).
    void load(FieldReader& r) override;
    void awake() override;
    void update() override;
    // A screen still open when its scene goes is journaled as closed.
    void onDestroy() override;

    // Opens the screen (the title has hidden itself).
    void showSkills();
    bool isShown() const { return shown_; }
    // Back (the key or the button): closes the screen and shows the title.
    void onBackButtonHandler() override;

    // The row's skill becomes the one to upgrade.
    void selectSkill(const SkillButtonController& button);
    // Buys currentSkill's next level, when it has one and the wallet holds its price.
    void upgradeCurrentSkill();
    // The wallet holds the price of skill's next level.
    bool haveDiamonds(SkillsModel::Skills skill);
    // How many of skills can be upgraded now (not maxed, affordable).
    int32_t availableUpgradeCount(const std::vector<SkillsModel::Skills>& skills);

    // The power-up button: opens the offer unless a power-up runs.
    void onBoostSkillPopupClick();
    void showPowerUpPopup();
    void hidePowerUpPopup();
    // Which offer the pop-up makes for a price of cost (a video when one can be shown).
    void updateBoostPopupState(int32_t cost);
    void onBoostForVideoClick();
    // A video was watched to the end: the power-up starts, unless one already runs.
    void boostForVideoResult();
    void onBoostForDiamondsClick();
    void onPowerUpSkillPopupHideClick();
    // Starts a power-up at once, paid for elsewhere.
    void powerUpSkills();

    SkillsModel::Skills currentSkill = SkillsModel::Skills::Shield;
    Ref<PowerUpSkillPopup> powerUpPopup;
    ObjectHandle backButton;
    ObjectHandle firstButton;
    Ref<UiText> expiresInText;
    std::string expiresInHoursFormat = "POWER_UP_HOURS_TEXT";
    std::string expiresInMinutesFormat = "POWER_UP_MINUTES_TEXT";
    std::string expiresInSecondsFormat = "POWER_UP_SECONDS_TEXT";
    int32_t boostButtonState = 0;

private:
    void hideSkills();
    void updateCountdown();
    // The offer for a price of cost as things stand.
    int32_t offerFor(int32_t cost);
    void journal(bool shown) const;
    bool shown_ = false;
};

}  // namespace zv
