/*
 * Shows one mission and carries its claim from the button press to the next mission. init draws
 * the slot; onClaimClick leads to claim, which books the reward at once and hands the stars to
 * MissionRewardStarController objects on the view's layer. Their signals come back to
 * onStarCentered and onStarFinished, which count stars until the last one. reShow then ends the
 * claim, called either from there or by the level-up pop-up's hidden signal. LevelManager's
 * buttonsLocked, shared by the slots, is held from claim to reShow so that claims cannot overlap.
 */
#include "screens/MissionSlot.h"

#include "tutorial/TutorialManager.h"

#include "audio/AudioManager.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Tween.h"
#include "platform/services/App.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "progression/LevelManager.h"
#include "progression/MissionManager.h"
#include "screens/LevelUpView.h"
#include "screens/MissionRewardStarController.h"
#include "screens/MissionSlotPreview.h"
#include "screens/MissionView.h"

#include <string>
#include <vector>

namespace zv {

ZV_REGISTER_COMPONENT(MissionSlot)

namespace {
MissionManager* slotMissions() { return App::services().find<MissionManager>(); }
LevelManager* slotLevels() { return App::services().find<LevelManager>(); }

// Where one, two or three stars sit, about the middle of the stars' box (y down).
std::vector<Vec2> slotStarLayout(int32_t count) {
    switch (count) {
        case 1: return {{0, 0}};
        case 2: return {{-20, 0}, {20, 0}};
        case 3: return {{0, -15}, {-20, 15}, {20, 15}};
        // Other counts get no stars, so claim finds an empty box and takes its path without a
        // flight.
        default: return {};
    }
}
}  // namespace

void MissionSlot::load(FieldReader& r) {
    r.readComponent("descriptionText", descriptionText);
    r.readComponent("progressBar", progressBar);
    r.readComponent("progressText", progressText);
    r.readObject("rewardButton", rewardButton);
    r.readComponent("rewardText", rewardText);
    r.readObject("activeContainer", activeContainer);
    r.readObject("comingSoonContainer", comingSoonContainer);
    r.readObject("starsContainer", starsContainer);
    r.readAtLeast("starAnimationDelay", starAnimationDelay, 0);
    r.readAtLeast("starSize", starSize, 1);
    r.readAtLeast("starSpread", starSpread, 0);
    r.read("starColor", starColor);
    r.read("starImage", starImage);
    r.readAtLeast("slideDistance", slideDistance, 0);
}

void MissionSlot::awake() {
    if (GameObject* o = rewardButton.get())
        if (auto* b = o->getComponent<UiButton>()) b->onClick = [this] { onClaimClick(); };
}

void MissionSlot::setView(MissionView& view, int k) {
    view_ = &view;
    index_ = k;
    const std::string name = "mission_" + std::to_string(k);
    if (auto* rect = gameObject().getComponent<UiRect>()) rect->uiName = name;
    if (UiText* t = progressText.get())
        if (auto* rect = t->gameObject().getComponent<UiRect>()) rect->uiName = name + "_progress";
    if (GameObject* o = rewardButton.get())
        if (auto* rect = o->getComponent<UiRect>()) rect->uiName = "claim_" + std::to_string(k);
}

// Looks the mission up on each call, so callers must expect nullptr and should not keep the
// pointer across a reload of the catalogue.
MissionModel* MissionSlot::missionModel() const {
    MissionManager* missions = slotMissions();
    return missions && !missionId_.empty() ? missions->findMission(missionId_) : nullptr;
}

void MissionSlot::init(MissionModel* mission) {
    missionId_ = mission ? mission->missionId : std::string();
    if (GameObject* o = activeContainer.get()) {
        o->setActive(mission != nullptr);
        // onStarCentered fades this group to 0 during a claim; without the reset the next mission
        // would come in invisible.
        if (auto* group = o->getComponent<UiGroup>()) group->setColor({1, 1, 1, 1});
    }
    if (GameObject* o = comingSoonContainer.get()) o->setActive(mission == nullptr);
    if (GameObject* o = rewardButton.get()) o->setActive(mission != nullptr);
    if (!mission) {
        makeStars(0);
        return;
    }
    makeStars(mission->reward);
    MissionSlotPreview::showProgress(*mission, descriptionText.get(), progressBar.get(), progressText.get());
    const bool complete = mission->state == MissionModel::State::Completed;
    if (UiText* t = rewardText.get()) t->setKey(complete ? "CLAIM_TEXT" : "REWARD_TXT");
    if (GameObject* o = rewardButton.get()) {
        // The button stays visible while the mission is under way but takes no presses until it is
        // complete.
        if (auto* b = o->getComponent<UiButton>()) b->interactable = complete;
        if (auto* img = o->getComponent<UiImage>()) img->color = complete ? Color{0.3f, 0.73f, 0.39f, 1} : Color{0.23f, 0.27f, 0.39f, 1};
    }
}

void MissionSlot::makeStars(int32_t count) {
    GameObject* box = starsContainer.get();
    if (!box) return;
    // Walks a copy of the child list, so destroying a star cannot disturb the loop.
    for (GameObject* star : std::vector<GameObject*>(box->children())) gameObject().scene().destroy(star);
    starCount_ = 0;
    for (Vec2 p : slotStarLayout(count)) {
        GameObject* star = gameObject().scene().createObject("Star", box);
        auto* rect = star->addComponent<UiRect>();
        rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
        // The layout is in small units scaled by starSpread: at 2.4, two stars sit at x -48 and 48
        // from the middle of the box.
        rect->anchoredPosition = p * starSpread;
        rect->sizeDelta = {starSize, starSize};
        paintStar(*star->addComponent<UiImage>());
        starCount_++;
    }
}

void MissionSlot::paintStar(UiImage& img) const {
    // The picture in its own colours; without one, a dot of the star colour.
    img.image = starImage;
    img.shape = UiShape::Circle;
    img.color = starImage.empty() ? starColor : Color{1, 1, 1, 1};
}

void MissionSlot::onClaimClick() {
    AudioManager::oneShot("click");
    // The claim lesson goes first; another lesson on screen leaves the button without effect.
    if (TutorialManager* t = findService<TutorialManager>(); t && t->isShow()) {
        // claim runs from the callback, possibly after this slot is gone, so the captured handle
        // is checked before this is used.
        t->hideTutorial(TutorialManager::TUTORIAL_SHOW_CLAIM_BUTTON, [this, h = gameObject().handle()] {
            if (h.get()) claim();
        });
        return;
    }
    claim();
}

// Adds the XP and collects the mission before any star moves, so the stars only display a result
// that is already booked. All the checks come before the first change, so a refused claim leaves
// no lock or flag behind.
void MissionSlot::claim() {
    LevelManager* levels = slotLevels();
    MissionManager* missions = slotMissions();
    MissionView* view = view_.get();
    MissionModel* mission = missionModel();
    if (!levels || !missions || !view || !mission || levels->buttonsLocked) return;
    // Checked again here, although the button is disabled for unfinished missions, because the
    // tutorial's callback can arrive after the state has changed.
    if (mission->state != MissionModel::State::Completed) return;
    levels->buttonsLocked = true;
    levels->isClaimMissionFinished = false;
    claiming_ = true;
    // Copied now, because mission is not touched again once claimMission has run.
    const int32_t reward = mission->reward;
    const bool levelUp = levels->addXp(reward);
    // When the level rises and the view has a pop-up, its closing ends the claim instead of the
    // last landing. Without a pop-up the flag stays false and the stars end the claim as usual, so
    // the buttons cannot stay locked waiting for it.
    if (levelUp && !waitingForLevelUpFinish_) {
        if (LevelUpView* popup = view->levelUpView()) {
            waitingForLevelUpFinish_ = true;
            popup->hidden.subscribe(gameObject().handle(), [this] { reShow(); });
        }
    }
    MissionModel* next = missions->claimMission(*mission);
    // Kept as an id and looked up in reShow, which may run much later; empty means there is no
    // next mission, and the slot then shows its coming-soon face.
    nextMissionId_ = next ? next->missionId : std::string();
    if (GameObject* o = rewardButton.get())
        if (auto* b = o->getComponent<UiButton>()) b->interactable = false;

    // The stars leave the slot for the layer over the screen, from where they sat.
    centeredStarCount_ = finishedStarCount_ = 0;
    GameObject* box = starsContainer.get();
    GameObject* layer = view->flightLayer();
    std::vector<GameObject*> stars = box ? box->children() : std::vector<GameObject*>{};
    if (stars.empty() || !layer) {
        // A reward the stars cannot show (outside 1 to 3) is counted on the bar in one go.
        starCount_ = 0;
        view->addToBar(reward);
        levels->isClaimMissionFinished = true;
        if (!waitingForLevelUpFinish_) reShow();
        return;
    }
    starCount_ = static_cast<int32_t>(stars.size());
    // The stars were made when the slot was drawn, so their number can differ from the reward.
    // With two stars and a reward of 3, 1 goes to the bar now and the landings account for the
    // other 2.
    if (starCount_ != reward) view->addToBar(reward - starCount_);
    const Vec2 centre = view->flightPoint(gameObject());
    const Vec2 destination = view->barPoint();
    for (size_t k = 0; k < stars.size(); k++) {
        // Taken before the slot's own star is destroyed at the end of this pass, so the flying
        // copy starts exactly where that star sat.
        const Vec2 from = view->flightPoint(*stars[k]);
        GameObject* flying = gameObject().scene().createObject("FlyingStar", layer);
        auto* rect = flying->addComponent<UiRect>();
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->sizeDelta = {starSize, starSize};
        paintStar(*flying->addComponent<UiImage>());
        auto* star = flying->addComponent<MissionRewardStarController>();
        star->centered.subscribe(gameObject().handle(), [this] { onStarCentered(); });
        star->finished.subscribe(gameObject().handle(), [this] { onStarFinished(); });
        // At the default delay of 0.25, three stars set off after 0, 0.25 and 0.5 seconds.
        star->startAnimation(from, centre, destination, starAnimationDelay * static_cast<float>(k));
        gameObject().scene().destroy(stars[k]);
    }
}

void MissionSlot::onStarCentered() {
    // Acts once, on the last star to fire; the earlier ones are only counted.
    if (++centeredStarCount_ != starCount_) return;
    // The claimed mission goes; the next one comes in its place.
    if (GameObject* o = activeContainer.get())
        if (auto* group = o->getComponent<UiGroup>()) group->fade(0, 0.25f);
    if (GameObject* o = rewardButton.get()) o->setActive(false);
}

void MissionSlot::onStarFinished() {
    finishedStarCount_++;
    // Emitted for each landing, not just the last, so the level display can follow star by star.
    if (LevelManager* levels = slotLevels()) levels->updateLevelStats.emit();
    if (finishedStarCount_ != starCount_) return;
    // Raised before the pop-up check, so it is set even when this claim still has to wait for the
    // pop-up to close.
    if (LevelManager* levels = slotLevels()) levels->isClaimMissionFinished = true;
    if (!waitingForLevelUpFinish_) reShow();
}

void MissionSlot::reShow() {
    // Makes a second call harmless, since the first one clears the flag.
    if (!claiming_) return;
    // Must be tested before the flag is cleared below. Dropping the subscription keeps a later
    // closing of the pop-up, after another slot's claim, from reaching this slot.
    if (waitingForLevelUpFinish_)
        if (MissionView* view = view_.get())
            if (LevelUpView* popup = view->levelUpView()) popup->hidden.unsubscribe(gameObject().handle());
    waitingForLevelUpFinish_ = false;
    claiming_ = false;
    MissionManager* missions = slotMissions();
    init(missions && !nextMissionId_.empty() ? missions->findMission(nextMissionId_) : nullptr);
    // It slides in from the side.
    if (auto* rect = gameObject().getComponent<UiRect>()) {
        // The resting place is read before the tween moves the slot. With home at 0 and
        // slideDistance 240, x runs from 240 back to 0 in 0.3 seconds.
        const float home = rect->anchoredPosition.x;
        Ref<UiRect> r = rect;
        Tween::value(gameObject().handle(), home + slideDistance, home, 0.3f, [r](float x) {
            if (UiRect* u = r.get()) u->anchoredPosition.x = x;
        });
    }
    // Unlocked only after init has put the next mission in place, so a new press cannot act on the
    // claimed one.
    if (LevelManager* levels = slotLevels()) levels->buttonsLocked = false;
    if (MissionView* view = view_.get()) view->claimFinished();
}

}  // namespace zv
