#pragma once
// The tutorial's overlay, one per game scene (a scene service): it darkens the screen but for a window
// around one element, lifts that element above the darkening, and shows a short text with a picture. The
// steps are scene data (TutorialStep); each shows until the player presses its element, then is stored
// as done and never shows again.
//
// While a step shows, the guided buttons act only through hideTutorial with their own step's id: a
// button whose step is not the one on screen does nothing. A step whose element is not in the scene
// (not built yet, or not on screen) waits, with one log line, and does not count as done.
//
// Lifting moves each element under elementContainer, at the same place on the canvas, and remembers its
// parent, its place among its siblings and its layout, so that putting it back restores all three
// exactly. The element keeps its uiName: while lifted, tests and the report find it on "tutorial".
//
// The overlay comes in over fadeSeconds after the step's delay (showedHandler lifts the elements) and
// goes out over fadeSeconds (hiddenHandler runs the pending action). Its screen name is "tutorial".

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Tween.h"
#include "platform/ui/UiFrame.h"
#include "tutorial/TutorialStep.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zv {

class UiImage;
class UiRect;
class UiText;

class TutorialManager : public Component {
    ZV_COMPONENT(TutorialManager)
public:
    static constexpr const char* TUTORIAL_SHOW_MISSION_BUTTON = "main_menu_mission";
    static constexpr const char* TUTORIAL_SHOW_CLAIM_BUTTON = "mission_claim_button";
    static constexpr const char* TUTORIAL_SHOW_BUTTON_SKILL = "main_menu_skill";
    static constexpr const char* TUTORIAL_SHOW_UPGRADE_SKILL_BUTTON = "skills_upgrade_button";
    static constexpr const char* TUTORIAL_MAIN_MENU_PLAY_BUTTON = "mission_play_button";
    static constexpr const char* SCREEN_NAME = "tutorial";

    // Fields: steps (a list of TutorialStep records: tutorialId, descriptionKey, mainAvatarSprite,
    // elementToShow (uiNames), tutorialElementToShow (scene paths), fadePosition, fadeSize), overlay (the
    // darkening, text and picture, with a UiGroup for the fade), darkening (its four bands: Top, Bottom,
    // Left, Right), fadeMaskTransform (the window's UiRect), panel (the text's box), tutorialLabel,
    // tutorialAvatar, elementContainer (above the darkening), fadeSeconds, windowMargin, panelInset.
    void load(FieldReader& r) override;
    void awake() override;
    void update() override;
    void onDestroy() override;

    bool isShow() const { return show_; }
    // A step shows, or the overlay is still going out with an action to run: the menus leave their keys
    // alone meanwhile.
    bool isBusy() const { return show_ || hiding_; }
    bool isStepActive(const std::string& id) const;
    // Shows the step after delay seconds when it is still to show; false when it does not show (done,
    // unknown, another step on screen, or its element missing).
    bool tryShowTutorialStep(const std::string& id, float delay);
    bool showTutorialStep(const std::string& id, float delay);
    // The element of step id was pressed: that step goes (stored as done) and action runs once the overlay
    // is out. With no step on screen the action runs at once; with another step on screen nothing happens.
    void hideTutorial(const std::string& id, std::function<void()> action = {});

    bool isMissionsTutorialConditions() const;
    bool isSkillsTutorialConditions() const;
    bool isStartGameTutorialConditions() const;

    // Animation events.
    void showedHandler();
    void hiddenHandler();
    void playAppearSound();

    // The step on screen, or "".
    std::string currentStepId() const;
    const std::vector<TutorialStep>& steps() const { return steps_; }

    ObjectHandle overlay;
    ObjectHandle darkening;
    Ref<UiRect> fadeMaskTransform;
    Ref<UiRect> panel;
    Ref<UiText> tutorialLabel;
    Ref<UiImage> tutorialAvatar;
    ObjectHandle elementContainer;
    float fadeSeconds = 0.25f;
    // Room around the element inside the window (canvas units).
    float windowMargin = 24;
    // The text's box keeps this far from the canvas's top or bottom edge.
    float panelInset = 160;

private:
    struct Lifted {
        ObjectHandle object;
        ObjectHandle parent;
        size_t siblingIndex = 0;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    };

    void appear();
    void liftElements();
    void putBackElements();
    void setExtras(const TutorialStep& step, bool active);
    // The window and the bands around it follow the first element's rect on the canvas.
    void layoutWindow();
    std::vector<UiRect*> findElements(const TutorialStep& step);

    std::vector<TutorialStep> steps_;
    std::map<std::string, size_t> tutorialSteps_;
    int currentTutorialStep_ = -1;
    bool show_ = false;
    bool hiding_ = false;
    bool appeared_ = false;
    std::function<void()> hiddenAction_;
    std::vector<Lifted> lifted_;
    std::vector<ObjectHandle> shownElements_;
    std::set<std::string> missingLogged_;
    Tween appearTween_;
    Tween fadeTween_;
    bool journalShown_ = false;
};

}  // namespace zv
