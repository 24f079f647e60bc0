/*
 * Drives one notice by a single clock, elapsed_, from which update() works out the alpha until the
 * total time is over. show() sets the text, activates the object and starts the clock; the end of
 * the time or the object's destruction goes through setShown(), which journals the change.
 */
#include "share/ShareNotice.h"

#include "platform/core/ScreenJournal.h"
#include "platform/core/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiText.h"

#include <algorithm>

namespace zv {

ZV_REGISTER_COMPONENT(ShareNotice)

void ShareNotice::load(FieldReader& r) {
    r.readObject("text", text);
    r.readAtLeast("fadeSeconds", fadeSeconds, 0.0f);
    r.readAtLeast("holdSeconds", holdSeconds, 0.0f);
}

void ShareNotice::awake() { gameObject().setActive(false); }

void ShareNotice::show(const std::string& message) {
    message_ = message;
    if (GameObject* o = text.get())
        if (auto* t = o->getComponent<UiText>()) t->setText(message);
    // A notice that replaces one on screen does not blink out first: it carries on from fully shown.
    elapsed_ = shown_ ? std::min(elapsed_, fadeSeconds) : 0.0f;
    gameObject().setActive(true);
    // With a fade of 0.3, a message told at 0.1 s goes on from alpha 0.33, and one told at 2.9 s,
    // already fading out, returns to 0.3 s and alpha 1.
    setAlpha(fadeSeconds > 0 ? elapsed_ / fadeSeconds : 1.0f);
    setShown(true);
}

void ShareNotice::update() {
    if (!shown_) return;
    elapsed_ += Time::deltaTime();
    const float total = totalSeconds();
    if (elapsed_ >= total) {
        setShown(false);
        gameObject().setActive(false);
        return;
    }
    if (fadeSeconds <= 0) return setAlpha(1);
    // The nearer end sets the alpha: with 3.0 s in all and a fade of 0.3, both 0.15 s and 2.85 s
    // give 0.5.
    setAlpha(std::clamp(std::min(elapsed_, total - elapsed_) / fadeSeconds, 0.0f, 1.0f));
}

void ShareNotice::onDestroy() { setShown(false); }

void ShareNotice::setAlpha(float alpha) {
    if (auto* group = gameObject().getComponent<UiGroup>()) group->setColor({1, 1, 1, alpha});
}

void ShareNotice::setShown(bool shown) {
    // Only real changes are journaled: a replaced message or the destruction of a hidden notice
    // adds no entry.
    if (shown_ == shown) return;
    shown_ = shown;
    const auto* canvas = gameObject().getComponent<UiCanvas>();
    ScreenJournal::record(canvas && !canvas->screen.empty() ? canvas->screen : gameObject().name(), shown);
}

}  // namespace zv
