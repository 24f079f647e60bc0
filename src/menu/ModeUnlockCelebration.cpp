/*
 * Runs a list of timed celebrations, each a small record that play() fills and update() ages by
 * the frame time. Once a record's age reaches shakeSeconds, switchFaces() restores the shaken
 * face, runs the caller's switch callback and starts the padlock and confetti; at totalSeconds the
 * record is erased and its end callback runs. onGUI() draws from the stored rectangle, label and
 * age, so the drawn button doesn't depend on which face is active. The records share one confetti
 * pool and the loaded settings.
 */
#include "menu/ModeUnlockCelebration.h"

#include "accessibility/AccessibilityOptions.h"
#include "audio/AudioManager.h"
#include "platform/core/Easing.h"
#include "platform/core/Time.h"
#include "platform/render/Gui.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Tween.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zv {

ZV_REGISTER_COMPONENT(ModeUnlockCelebration)

namespace {
// The shake's speed (radians a second): a quick rattle, not a sway.
constexpr float UNLOCK_SHAKE_RATE = 55.0f;
constexpr float UNLOCK_FLASH_SECONDS = 0.3f;
// The drawn button hands over to the real one over this last stretch.
constexpr float UNLOCK_CARD_FADE_SECONDS = 0.2f;

// Null when the object is gone or has no UiRect. Callers test for it and carry on with the
// rectangle stored earlier.
UiRect* celebrationRectOf(const ObjectHandle& h) {
    GameObject* o = h.get();
    return o ? o->getComponent<UiRect>() : nullptr;
}
}  // namespace

void ModeUnlockCelebration::load(FieldReader& r) {
    r.readAtLeast("shakeSeconds", shakeSeconds, 0.0f);
    // drawCard divides by popSeconds, so it needs a floor above zero. shakeSeconds may be 0, and
    // the divisions by it are guarded.
    r.readAtLeast("popSeconds", popSeconds, 0.01f);
    r.readAtLeast("totalSeconds", totalSeconds, 0.01f);
    r.read("shakeAmplitude", shakeAmplitude);
    r.readAtLeast("popScale", popScale, 0.1f);
    r.read("confettiCount", confettiCount);
    r.read("confettiSpeed", confettiSpeed);
    r.read("drawOrder", drawOrder);
    r.read("flashColor", flashColor);
    r.read("lockColor", lockColor);
    r.read("cardColor", cardColor);
    r.read("labelColor", labelColor);
    ConfettiBurst::readColours(r, "confettiColors", confettiColors);
    // The end can't come before the pop has finished: 0.4 of shake and 0.35 of pop raise a total
    // of 0.5 to 0.75.
    totalSeconds = std::max(totalSeconds, shakeSeconds + popSeconds);
    confettiCount = std::clamp(confettiCount, 0, 400);
}

void ModeUnlockCelebration::awake() { gameObject().scene().addService(*this); }

void ModeUnlockCelebration::play(ObjectHandle lockedFace, ObjectHandle unlockedFace, std::function<void()> onSwitch,
                                 std::function<void()> onEnd) {
    Play p;
    p.locked = lockedFace;
    p.unlocked = unlockedFace;
    p.onSwitch = std::move(onSwitch);
    p.onEnd = std::move(onEnd);
    // Taken before the first rattle offset, so this is the resting place that putBack restores and
    // drawCard draws around.
    if (UiRect* r = celebrationRectOf(lockedFace)) {
        p.lockedPosition = r->anchoredPosition;
        p.hasLockedPosition = true;
        const Gui::Rect at = r->rect();
        p.flashX = at.x;
        p.flashY = at.y;
        p.flashW = at.w;
        p.flashH = at.h;
    }
    if (GameObject* u = unlockedFace.get())
        if (UiText* t = u->getComponentInChildren<UiText>(true)) {
            p.label = t->text();
            p.labelSize = t->size;
        }
    plays_.push_back(std::move(p));
}

void ModeUnlockCelebration::putBack(Play& p) {
    // The flag lets the restore happen once, so a later call, such as the one from onDestroy,
    // can't undo a move made after the switch.
    if (!p.hasLockedPosition) return;
    if (UiRect* r = celebrationRectOf(p.locked)) r->anchoredPosition = p.lockedPosition;
    p.hasLockedPosition = false;
}

void ModeUnlockCelebration::switchFaces(Play& p) {
    p.switched = true;
    // Must come before the measuring below, or the last rattle offset would shift the flash,
    // padlock and confetti.
    putBack(p);
    // Where the button is now, before the faces change (the locked face goes inactive).
    Gui::Rect at{p.flashX, p.flashY, p.flashW, p.flashH};
    if (UiRect* r = celebrationRectOf(p.locked)) at = r->rect();
    else if (UiRect* u = celebrationRectOf(p.unlocked)) at = u->rect();
    p.flashX = at.x;
    p.flashY = at.y;
    p.flashW = at.w;
    p.flashH = at.h;
    p.lockPosition = {at.x + at.w * 0.5f, at.y + at.h * 0.5f};
    // Canvas y grows downwards, so the padlock first hops up and sideways, then gravity in
    // update() takes it down.
    p.lockVelocity = {at.w * 0.35f, -520.0f};
    if (p.onSwitch) p.onSwitch();
    if (GameObject* u = p.unlocked.get()) {
        u->transform().setLocalScale({popScale, popScale});
        Tween::scale(p.unlocked, {1, 1}, popSeconds, Ease::outBack);
    }
    const Vec2 centre{at.x + at.w * 0.5f, at.y + at.h * 0.5f};
    confetti_.burst(centre, confettiCount, confettiSpeed, 70, confettiColors);
    confetti_.sparkle(centre, 16, 900, flashColor.withAlpha(1));
    AudioManager::oneShot("unlock");
}

void ModeUnlockCelebration::update() {
    const float dt = Time::deltaTime();
    confetti_.update(dt);
    for (size_t k = 0; k < plays_.size(); k++) {
        Play& p = plays_[k];
        p.time += dt;
        if (!p.switched) {
            if (p.time < shakeSeconds) {
                // The rattle grows, as if something were pushing from inside.
                const float grow = shakeSeconds > 0 ? p.time / shakeSeconds : 1;
                // The offset is added to the stored position, not the current one, so it never
                // accumulates. With the defaults, at 0.2 s grow is 0.5 and the swing reaches at
                // most 7 units.
                if (UiRect* r = celebrationRectOf(p.locked); r && p.hasLockedPosition)
                    r->anchoredPosition = p.lockedPosition +
                                          Vec2{rattleAmplitude() * grow * std::sin(p.time * UNLOCK_SHAKE_RATE), 0};
                continue;
            }
            switchFaces(p);
        }
        p.lockVelocity.y += confetti_.gravity * dt;
        p.lockPosition = p.lockPosition + p.lockVelocity * dt;
    }
    // Ended ones go; their end may start the menu answering, so it runs after the list is settled.
    std::vector<std::function<void()>> ends;
    for (auto it = plays_.begin(); it != plays_.end();) {
        // Even when one long frame passes both times, the loop above has already switched the
        // faces, so onSwitch runs before onEnd.
        if (it->switched && it->time >= totalSeconds) {
            ends.push_back(std::move(it->onEnd));
            it = plays_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& end : ends)
        if (end) end();
}

void ModeUnlockCelebration::drawCard(const Play& p) const {
    // The button itself, drawn above the news' dimming: rattling while locked, then popping in unlocked,
    // and fading back into the real (dimmed) face at the end.
    const float since = p.time - shakeSeconds;
    float scale = 1, dx = 0, alpha = 1;
    if (!p.switched) {
        const float grow = shakeSeconds > 0 ? p.time / shakeSeconds : 1;
        dx = rattleAmplitude() * grow * std::sin(p.time * UNLOCK_SHAKE_RATE);
    } else {
        const float t = std::clamp(since / popSeconds, 0.0f, 1.0f);
        // From 1.3 the scale goes to 1 as the easing goes from 0 to 1; outBack overshoots, so it
        // dips briefly below 1 (an eased 1.1 gives 0.97).
        scale = popScale + (1 - popScale) * Easing::evaluate(Ease::outBack, t);
        const float left = totalSeconds - p.time;
        // Stays at 1 until the last 0.2 s; with 0.1 s left it is 0.5.
        alpha = std::clamp(left / UNLOCK_CARD_FADE_SECONDS, 0.0f, 1.0f);
    }
    const float w = p.flashW * scale, h = p.flashH * scale;
    const float cx = p.flashX + p.flashW / 2 + dx, cy = p.flashY + p.flashH / 2;
    Gui::fillRect({cx - w / 2, cy - h / 2, w, h}, cardColor.withAlpha(cardColor.a * alpha), drawOrder);
    if (!p.label.empty()) {
        Color ink = labelColor;
        ink.a *= alpha * (p.switched ? 1.0f : 0.45f);
        Gui::text(p.label, {cx, cy}, p.labelSize * scale, ink, Gui::Align::Center, true, drawOrder);
    }
    if (!p.switched) drawLock({cx, cy}, 1, drawOrder + 1);
}

void ModeUnlockCelebration::drawLock(Vec2 at, float alpha, int order) const {
    // A body under an arch, with a keyhole.
    Color lock = lockColor;
    lock.a *= alpha;
    // Body, two posts and a top bar; the posts end 2 units inside the body, so no gap shows. The
    // keyhole is in the card's colour, one order higher, to look cut through.
    Gui::fillRect({at.x - 32, at.y - 8, 64, 50}, lock, order);
    Gui::fillRect({at.x - 24, at.y - 44, 10, 38}, lock, order);
    Gui::fillRect({at.x + 14, at.y - 44, 10, 38}, lock, order);
    Gui::fillRect({at.x - 24, at.y - 50, 48, 10}, lock, order);
    Gui::fillRect({at.x - 5, at.y + 8, 10, 18}, cardColor.withAlpha(lock.a), order + 1);
}

void ModeUnlockCelebration::onGUI() {
    for (const Play& p : plays_) {
        drawCard(p);
        if (!p.switched) continue;
        const float since = p.time - shakeSeconds;
        if (since < UNLOCK_FLASH_SECONDS) {
            Color c = flashColor;
            // Fades in a straight line: the default 0.9 is down to 0.45 after 0.15 s.
            c.a *= 1 - since / UNLOCK_FLASH_SECONDS;
            Gui::fillRect({p.flashX, p.flashY, p.flashW, p.flashH}, c, drawOrder + 1);
        }
        // The padlock drops away, tumbling down and fading.
        const float fade = std::clamp(1 - since / std::max(0.01f, totalSeconds - shakeSeconds), 0.0f, 1.0f);
        drawLock(p.lockPosition, fade, drawOrder + 2);
    }
    confetti_.draw(drawOrder + 3);
}

void ModeUnlockCelebration::onDestroy() {
    // Destroyed in mid-shake, the locked face still returns to its place; the callbacks of
    // unfinished plays don't run.
    for (Play& p : plays_) putBack(p);
}

float ModeUnlockCelebration::rattleAmplitude() const {
    // The real face and the drawn card both take their swing from here, which keeps them in step.
    return AccessibilityOptions::current().reducedMotion() ? 0.0f : shakeAmplitude;
}

}  // namespace zv
