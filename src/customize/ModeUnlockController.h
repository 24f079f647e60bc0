#pragma once
// The pop-up that announces a game mode the player has just unlocked (Hard or Time Attack): its text,
// the music paused while it is up, a woosh as it arrives. The main menu opens it; OK or the back key
// closes it.

#include "platform/scene/Handle.h"
#include "run/GameModel.h"
#include "screens/Popup.h"

#include <string>

namespace zv {

class UiText;

class ModeUnlockController : public Popup {
    ZV_COMPONENT(ModeUnlockController)
public:
    // Fields: defaultButton, text (the UiText that names the mode), okButton (closes it), panel (the object
    // that grows in as it shows), raceModeKey, heroModeKey (the texts for Time Attack and Hard).
    void load(FieldReader& r) override;
    void awake() override;

    // Shows the news of gameMode (Hard or Time Attack; any other mode shows nothing).
    void show(GameModel::GameMode gameMode);
    using Popup::show;
    void hide() override;
    // Stops the menu's "magic_dust" that plays with the news, then hides.
    void onBackButtonHandler() override;

    // The flag the pop-up's look follows: up while the news shows.
    bool unlockModeShow() const { return unlockModeShow_; }

    Ref<UiText> text;
    ObjectHandle okButton;
    ObjectHandle panel;
    std::string raceModeKey = "UNLOCKED_RACE_MODE";
    std::string heroModeKey = "UNLOCKED_HERO_MODE";

private:
    bool unlockModeShow_ = false;
};

}  // namespace zv
