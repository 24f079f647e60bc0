#pragma once
// The main menu between runs: the selected character wearing its helmet look, the three modes (Hard
// and Time Attack locked until earned in play or bought with diamonds, their locked faces showing the
// way there and the price), and the doors to the customise, skills and achievements screens.
//
// Keys: 1 to 3 press the mode buttons as they show (a locked one offers its purchase), Enter or Space the
// first; Tab or a click on the controls line switches between tap and swipe control; 4 opens the
// achievements; C (a gamepad's Y) the customise screen; M (a gamepad's Start) the missions. The mode buttons stay out of the keyboard focus,
// so these keys keep their meaning here; the buttons to other screens take it: Up or Down (the d-pad)
// shows the focus on them, and then Enter (A) presses the focused one.
//
// The buttons answer only while inputReceiver is set: every action that opens something clears it, and
// only the end of a transition (the menu's appearance, the last unlock news closed) sets it again.
// Mode unlocks owed by play (the "unlock_hard_mode_show" and "unlock_time_attack_show" flags) are
// carried out when the menu shows, Hard first, each with its own news, one after the other.

#include "platform/core/Math.h"
#include "platform/scene/Handle.h"
#include "run/GameModel.h"
#include "screens/MainMenuScreen.h"

#include <deque>
#include <functional>
#include <vector>
#include <string>

namespace zv {

class AchievementsPopup;
class LocalNotificationsDialog;
class ModeUnlockController;
class NotificationIconController;
class TutorialManager;
class UiImage;
class UiText;

class MainMenuController : public MainMenuScreen {
    ZV_COMPONENT(MainMenuController)
public:
    static constexpr const char* ANIM_PREF_SHOW_KEY = "show";
    // How long the menu takes to come in; its buttons answer once it is in.
    static constexpr float SHOW_SECONDS = 0.12f;

    // Fields: modes (an object whose children are the unlocked faces: normal, hard, time attack, each with
    // a UiText below it), hardModeButtonLocked and timeAttackButtonLocked (the locked faces, UiButtons),
    // hardModeButtonProgress, hardModeButtonLine1, hardModeButtonLine2 (UiTexts), hardModeButtonProgressBar
    // (a UiImage with a fill), the same four for timeAttack, hardModeUnlockProgressFormat and
    // timeAttackUnlockProgressFormat (localisation keys), colorPositive, colorNegative, modeUnlockController,
    // currentCharacterImage and currentShieldImage (UiImages), characterScale (canvas units per unit of a
    // picture's own size), helmetRaise, controls, skills, achievements, achievementsPopup, customise,
    // gift (the gift button, with its GiftController), missions, notificationsDialog (the reminders
    // question) and notificationsDialogDelay (seconds from a free gift's closed pop-up to it),
    // customizeMark, upgradeMark, missionMark (the notice badges, NotificationIconControllers; the missions
    // one finds its button by uiName).
    void load(FieldReader& r) override;
    void awake() override;
    void start() override;
    void update() override;

    // Brings the menu in and carries out the owed mode unlocks.
    void show() override;
    void hide() override;
    bool isShown() const override { return shown_; }
    bool inputReceiver() const { return inputReceiver_; }

    void updateCurrentCharacter();
    // The badges follow the notices, and the tutorial's menu steps show when their badges call for them.
    void updateNotifications();
    void setupHardModeButton();
    void setupTimeAttackButton();

    void onStartNormalGameClick();
    void onStartHardcoreGameClick();
    void onStartTimeAttackGameClick();
    // Buys the mode when the wallet holds its price; otherwise nothing but the "woosh".
    void onUnlockHardModeClick();
    void onUnlockTimeAttackClick();
    void onSkillsClick();
    void onCharacterCustomizationClick();
    // The missions screen (the button, M or a gamepad's Start).
    void onMissionsClick();
    void onUnlockModeSkipClick();
    // Opens the gift on offer (the free gift, or the video gift) through the gift button's controller.
    void onGiftOpenClick();
    // Once a free gift's reward pop-up has closed: after notificationsDialogDelay, the reminders
    // question, if the player was never asked.
    void waitAndShowNotificationsDialog();
    // The reminders question now, if the player was never asked.
    void showLocalNotificationsDialog();

    // Animation events.
    void blockInput() { inputReceiver_ = false; }
    void unblockInput() { inputReceiver_ = true; }
    void hardModeButtonSwitch();
    void timeAttackButtonSwitch();
    void playMagicDustSound();
    void stopMagicDustSound();
    void playWooshSound();
    void playUnlockSound();
    void playHooraySound();
    void playOpenGiftSound();
    void playFanfareSound();

    // The point of a picture that lies on its own origin, as a share of its size, from the centre and
    // the half-size of its bounds in its own units (the helmet lines up with the character by it).
    static Vec2 getSpritePivot(Vec2 centre, Vec2 extents);

    ObjectHandle modes;
    ObjectHandle hardModeButtonLocked;
    Ref<UiText> hardModeButtonProgress;
    Ref<UiText> hardModeButtonLine1;
    Ref<UiText> hardModeButtonLine2;
    Ref<UiImage> hardModeButtonProgressBar;
    ObjectHandle timeAttackButtonLocked;
    Ref<UiText> timeAttackButtonProgress;
    Ref<UiText> timeAttackButtonLine1;
    Ref<UiText> timeAttackButtonLine2;
    Ref<UiImage> timeAttackButtonProgressBar;
    std::string hardModeUnlockProgressFormat = "HARD_MODE_UNLOCK_PROGRESS";
    std::string timeAttackUnlockProgressFormat = "TIME_ATTACK_UNLOCK_PROGRESS";
    Color colorPositive{0.55f, 0.9f, 0.45f, 1};
    Color colorNegative{1, 0.42f, 0.38f, 1};
    Ref<ModeUnlockController> modeUnlockController;
    Ref<UiImage> currentCharacterImage;
    Ref<UiImage> currentShieldImage;
    float characterScale = 2.0f;
    // The helmet sits this share of the character's height above its middle, as on the customise screen.
    float helmetRaise = 0.3f;
    ObjectHandle controls;
    ObjectHandle skills;
    ObjectHandle achievements;
    Ref<AchievementsPopup> achievementsPopup;
    ObjectHandle customise;
    ObjectHandle gift;
    ObjectHandle missions;
    Ref<LocalNotificationsDialog> notificationsDialog;
    float notificationsDialogDelay = 0.5f;
    Ref<NotificationIconController> customizeMark;
    Ref<NotificationIconController> upgradeMark;
    Ref<NotificationIconController> missionMark;

private:
    // The mode buttons' unlocked faces, by index, as the scene built them (a lifted one is away from
    // its parent for a while, so its place there does not name it).
    GameObject* modeButton(int index) const;
    TutorialManager* tutorial() const;
    // A lesson is on screen (or going with its action): the buttons it does not guide wait, whether
    // pressed by the pointer or by the keyboard's focus, which can reach them under the darkening.
    bool lessonShows() const;
    void startGame(GameModel::GameMode mode);
    // Runs act now when no lesson shows, else once lessonId's lesson has gone (nothing, for another lesson's
    // id). True when act runs or waits for its lesson, false when another lesson holds the button.
    bool throughLesson(const char* lessonId, std::function<void()> act);
    // The visible face of mode button index (0 Normal, 1 Hard, 2 Time Attack) is pressed.
    void pressMode(int index);
    void unlockHardMode();
    void unlockTimeAttack();
    // Opens the news of the next owed unlock, if none is up; unblocks input when none is left.
    void showNextUnlock();
    // The unlock's celebration over its button (ModeUnlockCelebration), which switches the faces.
    void celebrate(GameModel::GameMode mode);
    void switchFace(GameModel::GameMode mode);
    bool faceOwed(GameModel::GameMode mode) const;
    void switchControls();
    void openAchievements();
    // The labels follow the language and the control method.
    void refreshTexts();
    // The keyboard focus shows on one of the menu's buttons.
    bool focusOnMenu() const;

    bool shown_ = false;
    bool inputReceiver_ = false;
    // As of the end of the last frame: Enter goes to the focused button, not to the first mode.
    bool focusShownBefore_ = false;
    // The unlock news still to show, in order.
    std::deque<GameModel::GameMode> unlockQueue_;
    // Unlocked modes whose button still shows its locked face, until their celebration.
    std::vector<GameModel::GameMode> owedFaces_;
    int celebrating_ = 0;
    bool subscribed_ = false;
    std::vector<ObjectHandle> modeButtons_;
};

}  // namespace zv
