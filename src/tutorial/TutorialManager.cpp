/*
 * Runs one guided step at a time, from a delayed entrance through a fade in and the lifting of the
 * step's elements to a fade out and a pending action. load reads the steps and awake indexes them
 * by id; showTutorialStep then picks one and starts a timer that leads to appear, showedHandler
 * and liftElements. hideTutorial takes the same state apart and ends in hiddenHandler, which runs
 * the caller's action. Three flags carry the phase: show_ from the request until the hide,
 * appeared_ once the overlay is up, hiding_ during the fade out. While a step is up, update
 * recomputes the window every frame.
 */
#include "tutorial/TutorialManager.h"

#include "audio/AudioManager.h"
#include "platform/core/Log.h"
#include "platform/core/ScreenJournal.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/App.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "progress/DiamondsModel.h"
#include "progress/Prefs.h"
#include "progression/MissionManager.h"
#include "skills/SkillsModel.h"

#include <algorithm>

namespace zv {

ZV_REGISTER_COMPONENT(TutorialManager)

namespace {

UiGroup* tutorialGroupOf(const ObjectHandle& h) {
    GameObject* o = h.get();
    return o ? o->getComponent<UiGroup>() : nullptr;
}

// Places r at the canvas rect (x, y, w, h), its parent laid out as the whole canvas.
void tutorialPlace(GameObject* o, float x, float y, float w, float h) {
    // A missing object or one without a UiRect is skipped, so a darkening without one of its four
    // bands still lays out the others.
    UiRect* r = o ? o->getComponent<UiRect>() : nullptr;
    if (!r) return;
    r->anchorMin = r->anchorMax = {0, 0};
    r->pivot = {0, 0};
    r->anchoredPosition = {x, y};
    // Sizes are clamped because a window reaching past the canvas edge gives a band a negative
    // size: with the window at x = -20 the Left band would be -20 wide and becomes 0.
    r->sizeDelta = {std::max(0.0f, w), std::max(0.0f, h)};
}

}  // namespace

void TutorialManager::load(FieldReader& r) {
    if (const Json* list = r.raw("steps")) {
        if (!list->is_array()) {
            r.error("steps", "a list of tutorial steps");
        } else {
            // A step that fails to parse is left out and the rest still load. The error path uses
            // the index in the authored list, which can differ from the index in steps_ once a
            // step has been dropped.
            for (size_t i = 0; i < list->size(); i++)
                if (auto step = TutorialStep::fromJson((*list)[i], r.context().file,
                                                       r.context().objectPath + ".steps[" + std::to_string(i) + "]"))
                    steps_.push_back(std::move(*step));
        }
    }
    r.readObject("overlay", overlay);
    r.readObject("darkening", darkening);
    r.readComponent("fadeMaskTransform", fadeMaskTransform);
    r.readComponent("panel", panel);
    r.readComponent("tutorialLabel", tutorialLabel);
    r.readComponent("tutorialAvatar", tutorialAvatar);
    r.readObject("elementContainer", elementContainer);
    r.readAtLeast("fadeSeconds", fadeSeconds, 0.0f);
    r.readAtLeast("windowMargin", windowMargin, 0.0f);
    r.readAtLeast("panelInset", panelInset, 0.0f);
}

// The map holds indices into steps_, so steps_ must not be reordered or shortened after this. The
// overlay and the steps' extra objects are switched off here, whatever state the scene was
// authored in.
void TutorialManager::awake() {
    gameObject().scene().addService(*this);
    // The first step of a duplicated id is the one that shows.
    for (size_t i = 0; i < steps_.size(); i++) tutorialSteps_.emplace(steps_[i].tutorialId, i);
    if (GameObject* o = overlay.get()) o->setActive(false);
    for (const TutorialStep& s : steps_) setExtras(s, false);
}

// A scene can go away while a step is up; the journal's entry is closed here so that each recorded
// opening gets its closing.
void TutorialManager::onDestroy() {
    if (journalShown_) ScreenJournal::record(SCREEN_NAME, false);
    journalShown_ = false;
}

// An id that is not among the loaded steps counts as not active, whatever the store holds for it.
bool TutorialManager::isStepActive(const std::string& id) const {
    auto it = tutorialSteps_.find(id);
    return it != tutorialSteps_.end() && steps_[it->second].isActive();
}

// Also empty during the fade out, since show_ is already false then although currentTutorialStep_
// keeps its index.
std::string TutorialManager::currentStepId() const {
    return show_ && currentTutorialStep_ >= 0 ? steps_[static_cast<size_t>(currentTutorialStep_)].tutorialId : "";
}

// The stored state is checked only here: showTutorialStep called directly also shows a step
// already stored as done.
bool TutorialManager::tryShowTutorialStep(const std::string& id, float delay) {
    return isStepActive(id) && showTutorialStep(id, delay);
}

// All or nothing: one element missing or inactive gives an empty list, even if others were found.
// A step that names no elements gives an empty list too, so callers also test elementToShow to
// tell waiting from nothing to find.
std::vector<UiRect*> TutorialManager::findElements(const TutorialStep& step) {
    std::vector<UiRect*> out;
    for (const std::string& name : step.elementToShow) {
        UiRect* r = UiRect::findByName(gameObject().scene(), name);
        if (!r || !r->gameObject().activeInHierarchy()) {
            // Callers may retry a waiting step often; the set lets each pair of step and element
            // name log once in this manager's lifetime.
            if (missingLogged_.insert(step.tutorialId + "/" + name).second)
                Log::warn("TutorialManager: step \"{}\" waits: no element \"{}\" on screen", step.tutorialId, name);
            return {};
        }
        out.push_back(r);
    }
    return out;
}

// Everything that can refuse the step is tested before any state changes, so false leaves the
// manager as it was. A step is refused during the previous one's fade out as well.
bool TutorialManager::showTutorialStep(const std::string& id, float delay) {
    auto it = tutorialSteps_.find(id);
    if (it == tutorialSteps_.end() || show_ || hiding_) return false;
    const TutorialStep& step = steps_[it->second];
    if (findElements(step).empty() && !step.elementToShow.empty()) return false;
    currentTutorialStep_ = static_cast<int>(it->second);
    if (UiText* t = tutorialLabel.get()) t->setKey(step.descriptionKey);
    if (UiImage* img = tutorialAvatar.get()) {
        img->image = step.mainAvatarSprite;
        img->gameObject().setActive(!step.mainAvatarSprite.empty());
    }
    setExtras(step, true);
    // Set before the delay runs, so isBusy holds and no second step can start in the meantime.
    // appeared_ stays false until the overlay is up, which tells hideTutorial whether there is
    // anything to fade out.
    show_ = true;
    appeared_ = false;
    appearTween_.cancel();
    // A tween of zero length with an empty setter serves as a plain timer: only its delay and its
    // completion matter.
    appearTween_ = Tween::value(handle(), 0, 1, 0, [](float) {}).delay(delay).onComplete([this] { appear(); });
    return true;
}

void TutorialManager::appear() {
    // The step may have been hidden during the delay.
    if (!show_) return;
    // The element may have gone from the screen during the delay (its screen closed): the step waits.
    const TutorialStep& step = steps_[static_cast<size_t>(currentTutorialStep_)];
    if (findElements(step).empty() && !step.elementToShow.empty()) {
        // The step is dropped without touching its stored state, so a later tryShowTutorialStep
        // can show it again.
        show_ = false;
        setExtras(step, false);
        return;
    }
    appeared_ = true;
    GameObject* o = overlay.get();
    if (o) o->setActive(true);
    if (!journalShown_) ScreenJournal::record(SCREEN_NAME, true);
    journalShown_ = true;
    // Laid out before the fade starts, so the first visible frame already has the window around
    // this step's element and not around the last one's.
    layoutWindow();
    playAppearSound();
    fadeTween_.cancel();
    if (UiGroup* g = tutorialGroupOf(overlay)) {
        g->setColor({1, 1, 1, 0});
        fadeTween_ = g->fade(1, fadeSeconds).onComplete([this] { showedHandler(); });
    } else {
        showedHandler();
    }
}

void TutorialManager::showedHandler() {
    // Lifting twice would record elementContainer as the elements' own parent, and putting them
    // back would then leave them there.
    if (!show_ || !lifted_.empty()) return;
    liftElements();
}

void TutorialManager::liftElements() {
    GameObject* container = elementContainer.get();
    if (!container || currentTutorialStep_ < 0) return;
    const TutorialStep& step = steps_[static_cast<size_t>(currentTutorialStep_)];
    UiButton* first = nullptr;
    for (UiRect* r : findElements(step)) {
        GameObject& o = r->gameObject();
        const Gui::Rect on = r->rect();
        const Vec2 scale = {o.transform().localScale().x, o.transform().localScale().y};
        // Parent, sibling index and layout are recorded before setParent and the new anchors
        // overwrite them.
        Lifted l{o.handle(), o.parent() ? o.parent()->handle() : ObjectHandle{}, o.siblingIndex(),
                 r->anchorMin, r->anchorMax, r->pivot, r->anchoredPosition, r->sizeDelta};
        lifted_.push_back(l);
        o.setParent(container, false);
        // The same place on the canvas: the pivot point does not move when the rect is scaled about it.
        r->anchorMin = r->anchorMax = {0, 0};
        r->anchoredPosition = {on.x + r->pivot.x * on.w, on.y + r->pivot.y * on.h};
        // rect() gives the size on the canvas, with the element's own scale in it, while sizeDelta
        // is applied before that scale. An element 120 wide on the canvas at scale 1.5 gets 80; a
        // negative scale counts by its size, and a zero scale keeps the canvas size instead of
        // dividing by zero.
        r->sizeDelta = {scale.x != 0 ? on.w / std::abs(scale.x) : on.w, scale.y != 0 ? on.h / std::abs(scale.y) : on.h};
        if (!first) first = o.getComponentInChildren<UiButton>();
    }
    // The keyboard and the gamepad find the guided button at once.
    if (first) UiSystem::setFocus(first, !Input::pointerLastUsed());
}

void TutorialManager::putBackElements() {
    // In reverse, so that elements of one parent get their own places back whatever their order.
    for (auto it = lifted_.rbegin(); it != lifted_.rend(); ++it) {
        GameObject* o = it->object.get();
        GameObject* parent = it->parent.get();
        // An element destroyed while lifted is skipped. If only its old parent is gone, it stays
        // under the container but still gets its layout back.
        if (!o) continue;
        if (parent) {
            o->setParent(parent, false);
            o->setSiblingIndex(it->siblingIndex);
        }
        if (auto* r = o->getComponent<UiRect>()) {
            r->anchorMin = it->anchorMin;
            r->anchorMax = it->anchorMax;
            r->pivot = it->pivot;
            r->anchoredPosition = it->anchoredPosition;
            r->sizeDelta = it->sizeDelta;
        }
    }
    lifted_.clear();
}

void TutorialManager::setExtras(const TutorialStep& step, bool active) {
    for (const std::string& path : step.tutorialElementToShow)
        if (GameObject* o = gameObject().scene().findPath(path)) o->setActive(active);
}

// The stored state, the lifted elements and the journal are settled at once, before the fade; only
// the overlay's switch-off and the action wait for hiddenHandler.
void TutorialManager::hideTutorial(const std::string& id, std::function<void()> action) {
    // Going out with an action already on its way: that one stands, this press is not a second one.
    if (hiding_) return;
    if (!show_) {
        if (action) action();
        return;
    }
    // Must come before show_ is cleared, because currentStepId returns an empty id from then on.
    if (currentStepId() != id) return;
    hiddenAction_ = std::move(action);
    const TutorialStep& step = steps_[static_cast<size_t>(currentTutorialStep_)];
    show_ = false;
    step.setActive(false);
    putBackElements();
    setExtras(step, false);
    appearTween_.cancel();
    fadeTween_.cancel();
    if (journalShown_) ScreenJournal::record(SCREEN_NAME, false);
    journalShown_ = false;
    UiGroup* g = tutorialGroupOf(overlay);
    // Hidden during the delay, or without a group to fade: there is no fade to wait for, so the
    // action runs within this call.
    if (!appeared_ || !g) {
        hiddenHandler();
        return;
    }
    hiding_ = true;
    fadeTween_ = g->fade(0, fadeSeconds).onComplete([this] { hiddenHandler(); });
}

// hiding_ is cleared before the action runs, so the action itself can show the next step.
void TutorialManager::hiddenHandler() {
    hiding_ = false;
    appeared_ = false;
    if (GameObject* o = overlay.get()) o->setActive(false);
    if (show_ || !hiddenAction_) return;
    // Moved out and cleared first, because the action may call hideTutorial and store a new
    // hiddenAction_, which clearing afterwards would wipe.
    auto action = std::move(hiddenAction_);
    hiddenAction_ = nullptr;
    action();
}

void TutorialManager::playAppearSound() {
    if (auto* audio = findService<AudioManager>()) audio->playSound("jump", false);
}

// Only the first mission in the list counts; a completed one further down does not trigger the
// lesson.
bool TutorialManager::isMissionsTutorialConditions() const {
    if (isBusy()) return false;
    MissionManager* missions = App::services().find<MissionManager>();
    if (!missions || missions->missions().empty()) return false;
    return missions->missions().front().state == MissionModel::State::Completed;
}

// Holds while the Shield skill is still at level 0 and the wallet covers its upgrade, so the
// lesson does not lead to a button the player cannot pay for.
bool TutorialManager::isSkillsTutorialConditions() const {
    if (isBusy()) return false;
    SkillsModel* skills = findService<SkillsModel>();
    DiamondsModel* wallet = findService<DiamondsModel>();
    return skills && wallet && skills->getSkillRealLevel(SkillsModel::Skills::Shield) == 0 &&
           wallet->haveDiamonds(skills->getUpgradeCost(SkillsModel::Skills::Shield));
}

// The store holds true while a step is still to show, so this holds once both the mission and the
// skill steps are done.
bool TutorialManager::isStartGameTutorialConditions() const {
    return !Prefs::loadTutorialStepState(TUTORIAL_SHOW_MISSION_BUTTON) &&
           !Prefs::loadTutorialStepState(TUTORIAL_SHOW_BUTTON_SKILL);
}

void TutorialManager::layoutWindow() {
    if (currentTutorialStep_ < 0) return;
    const TutorialStep& step = steps_[static_cast<size_t>(currentTutorialStep_)];
    // A lifted element is preferred and the lookup by name serves the time before lifting. With no
    // element at all, a point at the canvas centre stands in and the window takes fadeSize.
    GameObject* first = lifted_.empty() ? nullptr : lifted_.front().object.get();
    UiRect* element = first ? first->getComponent<UiRect>() : nullptr;
    if (!element && !step.elementToShow.empty()) element = UiRect::findByName(gameObject().scene(), step.elementToShow[0]);
    const UiFrame canvas = UiRect::canvasFrame();
    const float cw = canvas.local.w, ch = canvas.local.h;
    Gui::Rect e = element ? element->rect() : Gui::Rect{cw / 2, ch / 2, 0, 0};
    // The larger of the authored size and the element with its margin on both sides: an element
    // 200 wide with margin 24 needs 248, which beats a fadeSize of 160. At x = 100 its centre is
    // 200, so with no offset the window starts at 76.
    const float w = std::max(step.fadeSize.x, e.w + 2 * windowMargin);
    const float h = std::max(step.fadeSize.y, e.h + 2 * windowMargin);
    const float cx = e.x + e.w / 2 + step.fadePosition.x, cy = e.y + e.h / 2 + step.fadePosition.y;
    const float x = cx - w / 2, y = cy - h / 2;
    if (UiRect* window = fadeMaskTransform.get()) tutorialPlace(&window->gameObject(), x, y, w, h);
    if (GameObject* d = darkening.get()) {
        tutorialPlace(d->find("Top"), 0, 0, cw, y);
        tutorialPlace(d->find("Bottom"), 0, y + h, cw, ch - (y + h));
        tutorialPlace(d->find("Left"), 0, y, x, h);
        tutorialPlace(d->find("Right"), x + w, y, cw - (x + w), h);
    }
    // The text keeps clear of the window: at the top when the window is in the lower half.
    if (UiRect* p = panel.get()) {
        // y grows downwards here, so a centre beyond half the height is the lower half and anchor
        // 0 is the top edge. The inset changes sign with the edge to keep pointing into the
        // canvas.
        const bool top = cy > ch / 2;
        p->anchorMin = p->anchorMax = {0.5f, top ? 0.0f : 1.0f};
        p->pivot = {0.5f, top ? 0.0f : 1.0f};
        p->anchoredPosition = {0, top ? panelInset : -panelInset};
    }
}

void TutorialManager::update() {
    // Follows an element that moves or a canvas that changes size. It stops once the step is
    // hidden, so the window holds still during the fade out.
    if (appeared_ && show_) layoutWindow();
}

}  // namespace zv
