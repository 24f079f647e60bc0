/*
 * Keeps the figures' text, size and visibility, and passes them to a UiText. The text and the
 * shown flag live in this object, so awake() can apply them once the label is known. The colour is
 * not stored but taken from the run's palette in each lateUpdate().
 */
#include "hud/ScoreCounterView.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiText.h"
#include "run/GameModel.h"
#include "run/RunContext.h"

namespace zv {

ZV_REGISTER_COMPONENT(ScoreCounterView)

void ScoreCounterView::load(FieldReader& r) {
    r.readComponent("label", label);
    r.read("timerSize", timerSize);
}

void ScoreCounterView::awake() {
    if (!label.isValid()) label = gameObject().getComponent<UiText>();
    if (UiText* t = label.get()) {
        t->setText(text_);
        // Must be read before show() replaces the size with timerSize, or the scene's own size
        // would be lost.
        scoreSize_ = t->size;
    }
    gameObject().setActive(shown_);
}

void ScoreCounterView::show() {
    shown_ = true;
    // The size is chosen at each show(), so the game mode has to be set before the call.
    if (UiText* t = label.get()) t->size = GameModel::isTimeAttackGame() && timerSize > 0 ? timerSize : scoreSize_;
    gameObject().setActive(true);
}

void ScoreCounterView::hide() {
    shown_ = false;
    gameObject().setActive(false);
}

void ScoreCounterView::setText(std::string text) {
    text_ = std::move(text);
    if (UiText* t = label.get()) t->setText(text_);
}

void ScoreCounterView::lateUpdate() {
    // The palette fades from level to level: the figures follow it every frame.
    UiText* t = label.get();
    if (!t) return;
    RunContext* run = findService<RunContext>();
    t->color = run ? run->getCurrentPalette().foregroundDetails.withAlpha(1) : Color::white();
}

}  // namespace zv
