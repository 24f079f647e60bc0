#pragma once
// The level-up pop-up: the level reached, its reward, a share button and close. It opens over the
// missions screen when a level's reward is owed ("give_level_reward") and the bar has come to rest.
//
// The reward is paid exactly once, and the debt cleared in the same store transaction
// (LevelManager::grantLevelReward): an item (a character, trail, helmet look or set, which the pop-up
// shows by name and picture) as the pop-up opens, diamonds as it closes. So a quit, or the process
// killed, while it is open leaves either an item granted and nothing owed, or the diamonds unpaid and
// still owed: the pop-up comes again next time and pays them then.
//
// Tests and the report know "level_up_level" ("LEVEL 3"), "level_up_reward" ("+30", or the item's
// name), "level_up_share" and "level_up_close". The back key closes it, as the close button does.

#include "platform/scene/Handle.h"
#include "progression/RewardModel.h"
#include "screens/Popup.h"

#include <cstdint>

namespace zv {

class UiImage;
class UiText;

class LevelUpView : public Popup {
    ZV_COMPONENT(LevelUpView)
public:
    // Fields: defaultButton, levelText, rewardText (UiTexts), rewardPicture (a UiImage), shareButton,
    // closeButton, glow (an object that pulses while shown), diamondPicture (the picture for diamonds),
    // starRotationSpeed (the glow's pace).
    void load(FieldReader& r) override;
    void awake() override;
    void update() override;

    // Opens for the owed level (nothing when none is owed or it is already up): grants an item reward
    // now, shows the level and the reward, pauses the music and plays the fanfare.
    void showLevel();
    // Closes: pays a diamond reward and clears the debt (when the opening did not), resumes the music.
    void hide() override;
    void onShareButtonClick();

    int32_t levelNo() const { return levelNo_; }
    const RewardModel& reward() const { return reward_; }

    Ref<UiText> levelText;
    Ref<UiText> rewardText;
    Ref<UiImage> rewardPicture;
    ObjectHandle shareButton;
    ObjectHandle closeButton;
    ObjectHandle glow;
    std::string diamondPicture = "pictures/gifts/diamonds.svg";
    float starRotationSpeed = 2;

private:
    void setButtonsShown(bool shown);

    int32_t levelNo_ = 0;
    RewardModel reward_;
    // The reward and its debt are settled (for an item, as the pop-up opened).
    bool settled_ = false;
    float clock_ = 0;
};

}  // namespace zv
