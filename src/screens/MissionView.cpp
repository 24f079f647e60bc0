/*
 * Runs the missions screen as a small state machine around an XP bar. show() fills the slots,
 * copies the level and XP from LevelManager and subscribes to updateLevelStats; from then on
 * onStarHit() and addToBar() raise targetXp, and update() moves actualXp after it frame by frame.
 * Once the two are equal the bar is at rest, and an owed level-up may open. The claim flags on
 * LevelManager are shared state: buttonsLocked holds back the back button, isClaimMissionFinished
 * holds back the pop-up. They are reset on opening and on destruction.
 */
#include "screens/MissionView.h"

#include "tutorial/TutorialManager.h"

#include "audio/AudioManager.h"
#include "platform/core/Log.h"
#include "platform/core/ScreenJournal.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/App.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "progression/LevelManager.h"
#include "progression/MissionManager.h"
#include "screens/GameMenuController.h"
#include "screens/LevelUpView.h"
#include "screens/ListRows.h"
#include "screens/MissionSlot.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zv {

ZV_REGISTER_COMPONENT(MissionView)

namespace {
// Looked up anew on each call and possibly null, so the callers test the result and the screen
// still opens without the managers.
LevelManager* viewLevels() { return App::services().find<LevelManager>(); }
MissionManager* viewMissions() { return App::services().find<MissionManager>(); }
}  // namespace

void MissionView::load(FieldReader& r) {
    r.readObject("slotsParent", slotsParent);
    r.read("slotTemplate", slotTemplate);
    r.readAtLeast("slotHeight", slotHeight, 1);
    r.readAtLeast("slotSpacing", slotSpacing, 0);
    r.readComponent("levelNo", levelNo);
    r.readComponent("levelPercentProgress", levelPercentProgress);
    r.readComponent("xpBarImage", xpBarImage);
    r.readObject("levelBar", levelBar);
    r.readObject("flightLayer", flightLayer_);
    r.readObject("backButton", backButton);
    r.readObject("levelUpView", levelUpObject_);
    // The floor keeps the count moving: at a speed of 0 actualXp would never reach targetXp, and
    // the level-up that waits for a resting bar would never open.
    r.readAtLeast("countSpeed", countSpeed, 0.01f);
    r.readAtLeast("levelUpDelay", levelUpDelay, 0);
}

void MissionView::awake() {
    // Registered before the object goes inactive below; the screen then stays hidden until show()
    // activates it.
    gameObject().scene().addService(*this);
    if (GameObject* o = backButton.get())
        if (auto* b = o->getComponent<UiButton>()) b->onClick = [this] { onBackButtonHandler(); };
    gameObject().setActive(false);
}

void MissionView::onDestroy() {
    // Journals a closing just when an opening is still unanswered, since hideScreen() has already
    // recorded its own.
    if (isShown_) journal(false);
    isShown_ = false;
    // The manager outlives the scene: a claim cut short by a reload must not keep its buttons locked.
    if (LevelManager* levels = viewLevels()) {
        levels->buttonsLocked = false;
        levels->isClaimMissionFinished = true;
    }
}

void MissionView::journal(bool shown) const {
    const auto* canvas = gameObject().getComponent<UiCanvas>();
    ScreenJournal::record(canvas && !canvas->screen.empty() ? canvas->screen : gameObject().name(), shown);
}

LevelUpView* MissionView::levelUpView() const {
    GameObject* o = levelUpObject_.get();
    return o ? o->getComponent<LevelUpView>() : nullptr;
}

void MissionView::buildSlots() {
    // Set before the checks, so a failed build is not tried again, nor its warning repeated, on
    // the next opening.
    built_ = true;
    MissionManager* missions = viewMissions();
    GameObject* parent = slotsParent.get();
    if (!missions || !parent) {
        Log::warn("missions screen: {}; the screen shows no slots", missions ? "no place for the slots" : "no missions");
        return;
    }
    // A count of 0 still builds one slot, which show() then fills with whatever activeMission(0)
    // gives.
    const int count = std::max<int>(1, missions->activeMissionCount);
    for (int k = 0; k < count; k++) {
        auto* slot = ListRows::make<MissionSlot>(gameObject().scene(), slotTemplate, parent, "missions screen", "MissionSlot");
        if (!slot) return;
        // Slots are spaced by height plus gap: with the defaults of 300 and 32 the offsets are 0,
        // 332, 664.
        ListRows::place(slot->gameObject(), static_cast<float>(k) * (slotHeight + slotSpacing), 0, slotHeight);
        slot->setView(*this, k + 1);
        missionSlots_.emplace_back(slot);
    }
}

void MissionView::show() {
    if (isShown_) return;
    if (!built_) buildSlots();
    isShown_ = true;
    registerView();
    gameObject().setActive(true);
    journal(true);
    LevelManager* levels = viewLevels();
    if (levels) {
        // Nothing of a claim can be under way as the screen opens.
        levels->buttonsLocked = false;
        levels->isClaimMissionFinished = true;
    }
    MissionManager* missions = viewMissions();
    // Filled on each opening, not when built, because the active missions may have changed while
    // the screen was closed.
    for (size_t k = 0; k < missionSlots_.size(); k++)
        if (MissionSlot* slot = missionSlots_[k].get()) slot->init(missions ? missions->activeMission(k) : nullptr);
    // Without a level manager this gives level 1 with a span of 0, which showBar() draws as a full
    // bar.
    shownLevel_ = levels ? levels->currentLevel().levelNo : 1;
    // Both start equal, so the bar opens at rest and counts nothing until XP is added.
    actualXp = targetXp = levels ? static_cast<float>(levels->getActualXp()) : 0;
    nextXp = levels ? static_cast<float>(levels->getNextXp()) : 0;
    lastClickTime = 0;
    levelUpWait_ = -1;
    if (levels) {
        // Dropping any earlier subscription first keeps one handler per screen; two would count
        // each landed star as 2 XP.
        levels->updateLevelStats.unsubscribe(gameObject().handle());
        levels->updateLevelStats.subscribe(gameObject().handle(), [this] { onStarHit(); });
    }
    showLevel();
    showBar();
    focusFirst();
    // The claim lesson points at the first slot's button, which is laid out in the screen's first frame.
    claimLessonOwed_ = true;
}

// Picks the first slot whose reward button can be pressed, else the back button. It needs the
// screen already active, as buttons that are inactive in the hierarchy are passed over.
void MissionView::focusFirst() {
    UiButton* first = nullptr;
    for (const Ref<MissionSlot>& s : missionSlots_)
        if (MissionSlot* slot = s.get())
            if (GameObject* o = slot->rewardButton.get())
                if (auto* b = o->getComponent<UiButton>(); b && b->interactable && o->activeInHierarchy() && !first) first = b;
    if (!first)
        if (GameObject* o = backButton.get()) first = o->getComponent<UiButton>();
    // The second argument asks for a visible outline, left out while the pointer was the last
    // device used.
    if (first) UiSystem::setFocus(first, !Input::pointerLastUsed());
}

void MissionView::claimFinished() {
    // After a claim the pressable buttons may have changed, so the focus is chosen again; a closed
    // screen must not pull it away from another.
    if (isShown_) focusFirst();
}

void MissionView::onBackButtonHandler() {
    if (!isShown_) return;
    LevelManager* levels = viewLevels();
    // Leaving during a claim would close the screen under the ceremony, so the press is ignored.
    if (levels && levels->buttonsLocked) return;
    // A lesson on screen waits for its own button.
    if (TutorialManager* t = findService<TutorialManager>(); t && t->isShow()) return;
    AudioManager::oneShot("click");
    // Closes first, so this view has left the back-key handling before the menu appears.
    hideScreen();
    if (auto* menu = findService<GameMenuController>()) menu->showMainMenu();
}

void MissionView::hideScreen() {
    if (!isShown_) return;
    // While closed, landed stars must not move targetXp; the next show() reads the stored XP
    // instead.
    if (LevelManager* levels = viewLevels()) levels->updateLevelStats.unsubscribe(gameObject().handle());
    isShown_ = false;
    levelUpWait_ = -1;
    unregisterView();
    journal(false);
    gameObject().setActive(false);
}

void MissionView::onStarHit() {
    targetXp += 1;
    // Restarts the pulse and does not add to it, so quick hits cannot swell the bar beyond a scale
    // of 1 + 0.25 * 0.2 = 1.05.
    hitPulse_ = 0.2f;
}

// The table holds XP thresholds, so a span is the difference of two: 10 for level n and 15 for the
// next give 5. A missing manager or entry gives 0 as well, which callers treat as the top level.
float MissionView::spanOf(int32_t n) const {
    LevelManager* levels = viewLevels();
    if (!levels) return 0;
    const LevelModel* here = levels->levelById(n);
    const LevelModel* next = n < levels->maxLevel ? levels->levelById(n + 1) : nullptr;
    return here && next ? static_cast<float>(next->xp - here->xp) : 0;
}

Vec2 MissionView::flightPoint(const GameObject& object) const {
    const auto* rect = object.getComponent<UiRect>();
    GameObject* layer = flightLayer_.get();
    const auto* layerRect = layer ? layer->getComponent<UiRect>() : nullptr;
    if (!rect) return {};
    const Gui::Rect r = rect->rect();
    const Gui::Rect l = layerRect ? layerRect->rect() : Gui::Rect{0, 0, 1, 1};
    // The object's centre, measured from the layer's corner: a rect at (100, 40) sized 200 by 20,
    // with the layer at (10, 10), gives (190, 40). Without a layer the corner counts as (0, 0).
    return {r.x + r.w * 0.5f - l.x, r.y + r.h * 0.5f - l.y};
}

Vec2 MissionView::barPoint() const {
    GameObject* o = levelBar.get();
    return o ? flightPoint(*o) : Vec2{};
}

void MissionView::update() {
    if (!isShown_) return;
    if (claimLessonOwed_) {
        // Cleared before the conditions are looked at, so each opening gets a single try.
        claimLessonOwed_ = false;
        if (TutorialManager* t = findService<TutorialManager>(); t && t->isMissionsTutorialConditions())
            t->tryShowTutorialStep(TutorialManager::TUTORIAL_SHOW_CLAIM_BUTTON, 0.4f);
    }
    LevelManager* levels = viewLevels();
    const float dt = Time::deltaTime();
    if (hitPulse_ > 0) {
        hitPulse_ = std::max(0.0f, hitPulse_ - dt);
        // Written after the decrease, so the last frame of a pulse, clamped to 0, sets the scale
        // back to exactly 1.
        if (GameObject* bar = levelBar.get()) bar->transform().setLocalScale(Vec2{1, 1} * (1 + 0.25f * hitPulse_));
    }

    // Exact comparison of floats works here because the min and max below assign targetXp itself
    // on arrival.
    if (actualXp == targetXp) {
        // At rest: an owed level-up opens once the claim has finished, after a short breath.
        LevelUpView* popup = levelUpView();
        // Includes the test for popup, which is why the call to showLevel() further down needs
        // none.
        const bool owed = levels && levels->giveLevelReward() > 0 && levels->isClaimMissionFinished && popup &&
                          !popup->isShown();
        // Any broken condition cancels the wait, and the full delay starts over later. The first
        // owed frame just sets the timer, so even a delay of 0 opens the pop-up one frame on.
        if (!owed) levelUpWait_ = -1;
        else if (levelUpWait_ < 0) levelUpWait_ = levelUpDelay;
        else if ((levelUpWait_ -= dt) <= 0) {
            levelUpWait_ = -1;
            popup->showLevel();
        }
    } else {
        // Steps by countSpeed XP a second in either direction and stops on the target without
        // overshooting.
        actualXp = actualXp < targetXp ? std::min(targetXp, actualXp + dt * countSpeed)
                                       : std::max(targetXp, actualXp - dt * countSpeed);
        // Holds the time counted since the last tick sound. At 60 frames a second one frame adds
        // about 0.017 and the next plays the sound, so it is heard every second frame.
        if (lastClickTime > 0.01f) {
            lastClickTime = 0;
            AudioManager::oneShot("mission_exp_counter");
        } else {
            lastClickTime += dt;
        }
        // Into the next level: the bar starts again from what passed its end. At the top there is no
        // next level (a span of 0) and the bar just stands full.
        while (nextXp > 0 && actualXp >= nextXp) {
            // Both values drop by the same span, which keeps the distance still to count: 5 and 7
            // in a span of 5 become 0 and 2 in the next level. The loop lets one long frame cross
            // several levels.
            actualXp -= nextXp;
            targetXp -= nextXp;
            shownLevel_++;
            nextXp = spanOf(shownLevel_);
            showLevel();
        }
        // Only a counting bar changes; at rest it shows what show() or the last count left.
        showBar();
    }
}

void MissionView::showLevel() {
    if (UiText* t = levelNo.get()) t->setKey("MISSIONS_LEVEL_TEXT", {std::to_string(shownLevel_)});
}

void MissionView::showBar() {
    // This test also guards the division by nextXp. Below the top, 3.7 XP in a span of 5 reads "3
    // / 5" while the bar fills to 0.74.
    const bool maxed = nextXp <= 0;
    if (UiImage* bar = xpBarImage.get()) bar->setFillAmount(maxed ? 1.0f : actualXp / nextXp);
    if (UiText* t = levelPercentProgress.get()) {
        if (maxed) t->setKey("MAXED");
        else
            // What the bar has counted so far, so that the figure never runs past the level's span.
            t->setText(std::to_string(static_cast<int>(std::floor(actualXp))) + " / " +
                       std::to_string(static_cast<int>(nextXp)));
    }
}

}  // namespace zv
