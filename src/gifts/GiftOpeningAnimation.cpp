/*
 * Draws a gift box over the pop-up's reward, rattles it, opens it and calls back at that moment.
 * play resets the clock, update advances it and calls open once time_ reaches openAtSeconds, and
 * onGUI only draws the state update left. playing_ covers the whole show, and opened_ splits it
 * into the rattle and the lid's flight. If the pop-up closes first, stop drops the callback
 * uncalled, so its owner cannot rely on it alone.
 */
#include "gifts/GiftOpeningAnimation.h"

#include "accessibility/AccessibilityOptions.h"
#include "audio/AudioManager.h"
#include "gifts/GiftRewardController.h"
#include "platform/core/Time.h"
#include "platform/render/Gui.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Tween.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

#include <algorithm>
#include <cmath>

namespace zv {

ZV_REGISTER_COMPONENT(GiftOpeningAnimation)

namespace {
// Radians per second, as it goes straight into a sine: about 7.6 swings a second.
constexpr float GIFT_SHAKE_RATE = 48.0f;
// Also the time the caption takes to come back, so it returns while the flash fades.
constexpr float GIFT_FLASH_SECONDS = 0.3f;
// The box fades away from the reward over this stretch after the opening.
constexpr float GIFT_BOX_FADE_SECONDS = 0.25f;
// The box's size when the pop-up shows no picture (canvas units).
constexpr float GIFT_BOX_SIZE = 260.0f;
}  // namespace

void GiftOpeningAnimation::load(FieldReader& r) {
    r.readComponent("popup", popup);
    r.readAtLeast("openAtSeconds", openAtSeconds, 0.0f);
    r.readAtLeast("totalSeconds", totalSeconds, 0.01f);
    r.read("shakeAmplitude", shakeAmplitude);
    r.read("captionAlpha", captionAlpha);
    r.read("drawOrder", drawOrder);
    r.read("boxColor", boxColor);
    r.read("ribbonColor", ribbonColor);
    r.read("flashColor", flashColor);
    r.read("confettiCount", confettiCount);
    ConfettiBurst::readColours(r, "confettiColors", confettiColors);
    // The show lasts at least until the opening. If both times are equal, update still opens the
    // box, and so calls back, in the frame that ends the show.
    totalSeconds = std::max(totalSeconds, openAtSeconds);
    // The floor keeps the caption from being fully transparent while the box is shut.
    captionAlpha = std::clamp(captionAlpha, 0.05f, 1.0f);
    confettiCount = std::clamp(confettiCount, 0, 400);
}

void GiftOpeningAnimation::awake() { gameObject().scene().addService(*this); }

// A time of 0 or less sets the alpha at once. Otherwise each step of the tween finds the pop-up
// and its caption again, as either may be gone before the end.
void GiftOpeningAnimation::setCaptionAlpha(float alpha, float seconds) {
    GiftRewardController* p = popup.get();
    UiText* caption = p ? p->text.get() : nullptr;
    if (!caption) return;
    if (seconds <= 0) {
        Color c = caption->color;
        c.a = alpha;
        caption->color = c;
        return;
    }
    Ref<GiftRewardController> owner = popup;
    Tween::value(caption->gameObject().handle(), caption->color.a, alpha, seconds, [owner](float a) {
        GiftRewardController* q = owner.get();
        if (UiText* t = q ? q->text.get() : nullptr) t->color.a = a;
    });
}

// Replaces a show still running; a callback that one had not made yet is dropped.
void GiftOpeningAnimation::play(std::function<void()> onOpened) {
    onOpened_ = std::move(onOpened);
    playing_ = true;
    opened_ = false;
    time_ = 0;
    lidOffset_ = {};
    lidVelocity_ = {};
    confetti_.clear();
    // The caption stays readable to a reader of the screen, faint to the eye, until the box opens.
    setCaptionAlpha(captionAlpha, 0);
}

// The caption is restored at once, since no opening will do it now. After a show has run out this
// does nothing.
void GiftOpeningAnimation::stop() {
    if (!playing_) return;
    playing_ = false;
    onOpened_ = {};
    confetti_.clear();
    setCaptionAlpha(1, 0);
}

// Centres a square on the picture, or on the caption when the picture is hidden. A picture of 400
// by 300 at (100, 50) gives a side of 260 at (170, 70). When there is no area to use it returns
// false and leaves the outputs unset.
bool GiftOpeningAnimation::boxArea(float& x, float& y, float& w, float& h) const {
    GiftRewardController* p = popup.get();
    if (!p) return false;
    Gui::Rect at{};
    UiImage* picture = p->image.get();
    if (picture && picture->gameObject().activeInHierarchy()) {
        if (auto* r = picture->gameObject().getComponent<UiRect>()) at = r->rect();
    } else if (UiText* caption = p->text.get()) {
        if (auto* r = caption->gameObject().getComponent<UiRect>()) at = r->rect();
    }
    if (at.w <= 0 || at.h <= 0) return false;
    const float side = std::min({at.w, at.h, GIFT_BOX_SIZE});
    x = at.x + (at.w - side) / 2;
    y = at.y + (at.h - side) / 2;
    w = h = side;
    return true;
}

// Without a box area only the confetti and sparkles are left out; the callback still runs.
void GiftOpeningAnimation::open() {
    opened_ = true;
    // y grows downwards, so the lid sets off up and to the right, and gravity in update brings it
    // back down.
    lidVelocity_ = {180.0f, -900.0f};
    float x, y, w, h;
    if (boxArea(x, y, w, h)) {
        const Vec2 centre{x + w / 2, y + h / 2};
        confetti_.burst(centre, confettiCount, 1500, 80, confettiColors);
        confetti_.sparkle(centre, 20, 1000, flashColor.withAlpha(1));
    }
    setCaptionAlpha(1, GIFT_FLASH_SECONDS);
    AudioManager::oneShot("hooray");
    // Taken out and cleared before the call, so that a callback which starts another play does not
    // get its new callback wiped.
    if (auto fn = std::move(onOpened_)) {
        onOpened_ = {};
        fn();
    }
}

void GiftOpeningAnimation::update() {
    const float dt = Time::deltaTime();
    // Comes before the early return so that pieces go on falling after the show is over.
    confetti_.update(dt);
    if (!playing_) return;
    GiftRewardController* p = popup.get();
    // Checked before the clock moves, so a closed pop-up cannot open the box in this frame.
    if (!p || !p->isShown()) {
        stop();
        return;
    }
    time_ += dt;
    if (!opened_ && time_ >= openAtSeconds) open();
    if (opened_) {
        lidVelocity_.y += confetti_.gravity * dt;
        lidOffset_ = lidOffset_ + lidVelocity_ * dt;
    }
    // Not done through stop, which would clear the confetti in mid-air.
    if (time_ >= totalSeconds) playing_ = false;
}

// The layers run from drawOrder for the body to drawOrder + 5 for the confetti, so the lid covers
// the body and the flash covers both.
void GiftOpeningAnimation::onGUI() {
    if (playing_) {
        float x, y, w, h;
        if (boxArea(x, y, w, h)) {
            float alpha = 1, dx = 0, hop = 0;
            if (!opened_) {
                // The rattle grows as the moment nears, with a little hop on every other beat.
                const float grow = openAtSeconds > 0 ? time_ / openAtSeconds : 1;
                // Halfway to the opening the sway has half its full width.
                dx = rattleAmplitude() * grow * std::sin(time_ * GIFT_SHAKE_RATE);
                // The absolute sine at half the rate gives one hop for each full swing; the minus
                // sign makes it go up.
                hop = -std::fabs(std::sin(time_ * GIFT_SHAKE_RATE * 0.5f)) * rattleAmplitude() * 0.6f * grow;
            } else {
                // 0.1 seconds after the opening the body is at 0.6 of its strength. The lid takes
                // twice as long to fade, so its flight is still seen.
                alpha = std::clamp(1 - (time_ - openAtSeconds) / GIFT_BOX_FADE_SECONDS, 0.0f, 1.0f);
            }
            const float bx = x + dx, by = y + hop;
            // For a side of 260 the lid is 62.4 high and the body starts 49.9 down, so they
            // overlap by about 12.5 and no gap shows.
            const float lidH = h * 0.24f, bodyTop = by + lidH * 0.8f;
            if (alpha > 0) {
                // The body, its ribbon down the middle and across.
                Gui::fillRect({bx + w * 0.06f, bodyTop, w * 0.88f, by + h - bodyTop}, boxColor.withAlpha(boxColor.a * alpha), drawOrder);
                Gui::fillRect({bx + w * 0.44f, bodyTop, w * 0.12f, by + h - bodyTop}, ribbonColor.withAlpha(ribbonColor.a * alpha), drawOrder + 1);
            }
            // The lid, with its bow, flying off once open.
            const float lx = bx + lidOffset_.x, ly = by + lidOffset_.y;
            const float lidAlpha = opened_ ? std::clamp(1 - (time_ - openAtSeconds) / 0.5f, 0.0f, 1.0f) : 1;
            if (lidAlpha > 0) {
                const Color lid = boxColor.withAlpha(boxColor.a * lidAlpha);
                const Color bow = ribbonColor.withAlpha(ribbonColor.a * lidAlpha);
                Gui::fillRect({lx, ly, w, lidH}, lid, drawOrder + 2);
                Gui::fillRect({lx + w * 0.44f, ly, w * 0.12f, lidH}, bow, drawOrder + 3);
                Gui::fillRect({lx + w * 0.28f, ly - lidH * 0.55f, w * 0.18f, lidH * 0.55f}, bow, drawOrder + 3);
                Gui::fillRect({lx + w * 0.54f, ly - lidH * 0.55f, w * 0.18f, lidH * 0.55f}, bow, drawOrder + 3);
            }
            if (opened_) {
                const float since = time_ - openAtSeconds;
                // After 0.1 seconds the flash has two thirds of its strength and 1.25 times the
                // box's size, growing about the box's centre.
                if (since < GIFT_FLASH_SECONDS) {
                    Color c = flashColor;
                    c.a *= 1 - since / GIFT_FLASH_SECONDS;
                    const float grow = 1 + since * 2.5f;
                    const float fw = w * grow, fh = h * grow;
                    Gui::fillRect({x + w / 2 - fw / 2, y + h / 2 - fh / 2, fw, fh}, c, drawOrder + 4);
                }
            }
        }
    }
    confetti_.draw(drawOrder + 5);
}

// Zero stills both the sway and the hop; the opening and its callback keep their time.
float GiftOpeningAnimation::rattleAmplitude() const {
    return AccessibilityOptions::current().reducedMotion() ? 0.0f : shakeAmplitude;
}

}  // namespace zv
