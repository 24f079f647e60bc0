#pragma once
// The missions screen, opened from the title: the active missions in their slots (MissionSlot), the
// player's level with its XP bar, and the claim ceremony. The bar counts up one XP a second towards
// what the landed stars have added, rolls over into the next level with its number and span, and at the
// top level stands full with "MAXED" and no next level. While it is at rest and no claim runs, a level
// whose reward is owed opens the level-up pop-up (LevelUpView) after a short wait.
//
// A full screen that answers the back key (its back button too) by returning to the title, except while
// a claim runs. Tests and the report know the level as "mission_level" (its text "LEVEL 3"), the bar as
// "mission_level_bar", its count as "mission_level_progress" ("3 / 5" as counted, or "MAXED") and the back
// button as "back".

#include "platform/core/Math.h"
#include "platform/scene/Handle.h"
#include "screens/BackViewBehaviour.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

class LevelUpView;
class MissionSlot;
class UiImage;
class UiText;

class MissionView : public BackViewBehaviour {
    ZV_COMPONENT(MissionView)
public:
    // Fields: slotsParent (where the slots go), slotTemplate (a template with a MissionSlot), slotHeight,
    // slotSpacing (canvas units), levelNo, levelPercentProgress (UiTexts), xpBarImage (a UiImage with a
    // horizontal fill), levelBar (the object the stars fly into), flightLayer (an object over the whole
    // canvas), backButton, levelUpView, countSpeed (XP a second), levelUpDelay (seconds).
    void load(FieldReader& r) override;
    void awake() override;
    void update() override;
    void onDestroy() override;

    void open() override { show(); }
    // Opens the screen (the title has hidden itself): the slots filled, the bar at the stored XP.
    void show();
    bool isShown() const { return isShown_; }
    // Back (the key or the button): closes the screen and shows the title; nothing during a claim.
    void onBackButtonHandler() override;

    // What the slots ask during a claim.
    LevelUpView* levelUpView() const;
    GameObject* flightLayer() const { return flightLayer_.get(); }
    // The middle of object on the flight layer, and the bar's.
    Vec2 flightPoint(const GameObject& object) const;
    Vec2 barPoint() const;
    // XP for the bar to count on top of the landed stars' (a reward the stars cannot show).
    void addToBar(int32_t xp) { targetXp += static_cast<float>(xp); }
    // A slot has shown its next mission.
    void claimFinished();

    ObjectHandle slotsParent;
    std::string slotTemplate = "MissionSlot";
    float slotHeight = 300;
    float slotSpacing = 32;
    Ref<UiText> levelNo;
    Ref<UiText> levelPercentProgress;
    Ref<UiImage> xpBarImage;
    ObjectHandle levelBar;
    ObjectHandle backButton;
    float countSpeed = 1;
    float levelUpDelay = 0.3f;
    // The bar: the XP it shows and counts towards within the level it shows, and that level's span.
    float actualXp = 0;
    float targetXp = 0;
    float nextXp = 0;

private:
    void buildSlots();
    void hideScreen();
    void onStarHit();
    void showLevel();
    void showBar();
    // The span of level n (0 at the top, or past the table).
    float spanOf(int32_t n) const;
    void focusFirst();
    void journal(bool shown) const;

    std::vector<Ref<MissionSlot>> missionSlots_;
    ObjectHandle flightLayer_;
    ObjectHandle levelUpObject_;
    bool built_ = false;
    bool isShown_ = false;
    // The level the bar shows (behind the manager's while it counts up to a new one).
    int32_t shownLevel_ = 1;
    float lastClickTime = 0;
    // Counting down to the owed level-up pop-up; below 0 while none waits.
    float levelUpWait_ = -1;
    bool claimLessonOwed_ = false;  // the claim lesson is tried once the screen has been laid out
    float hitPulse_ = 0;
};

}  // namespace zv
