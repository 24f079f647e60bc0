#pragma once
// The free gift opening, over the reward pop-up's picture: a wrapped box rattles harder and harder,
// then its lid flies off with a flash, sparkles and confetti ("hooray"), and the box fades away from the
// reward. The opening moment is the animation's event: onOpened runs there once (the GiftController
// grants the booked reward), and the caption, faint until then, comes up. The whole of it is short
// (totalSeconds, about a second): the pop-up's buttons answer all along, and closing the pop-up ends
// it at once (the reward is then granted by the close, never twice).

#include "effects/ConfettiBurst.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <functional>
#include <string>
#include <vector>

namespace zv {

class GiftRewardController;

class GiftOpeningAnimation : public Component {
    ZV_COMPONENT(GiftOpeningAnimation)
public:
    // Fields: popup (the GiftRewardController), openAtSeconds (the event), totalSeconds, shakeAmplitude
    // (canvas units), captionAlpha (the caption's until the event), drawOrder (over the pop-up),
    // boxColor, ribbonColor, flashColor, confettiCount, confettiColors (a list of "#RRGGBB" texts).
    void load(FieldReader& r) override;
    void awake() override;
    void update() override;
    void onGUI() override;

    void play(std::function<void()> onOpened);
    // Ends it where it is, without its event.
    void stop();
    bool isPlaying() const { return playing_; }
    bool isOpened() const { return opened_; }
    float time() const { return time_; }

    Ref<GiftRewardController> popup;
    float openAtSeconds = 0.5f;
    float totalSeconds = 1.2f;
    float shakeAmplitude = 16.0f;
    float captionAlpha = 0.15f;
    int drawOrder = 105;
    Color boxColor{0.93f, 0.36f, 0.45f, 1};
    Color ribbonColor{0.96f, 0.84f, 0.36f, 1};
    Color flashColor{1, 1, 1, 0.95f};
    int confettiCount = 60;
    std::vector<Color> confettiColors{{0.96f, 0.84f, 0.36f, 1}, {0.55f, 0.9f, 0.45f, 1}, {1, 0.42f, 0.38f, 1},
                                      {0.45f, 0.7f, 1, 1}, {0.97f, 0.96f, 0.9f, 1}};

private:
    // The rattle stands still with reduced motion; the pop and the confetti still show.
    float rattleAmplitude() const;
    void open();
    // The caption's objects and alpha (faint until the event).
    void setCaptionAlpha(float alpha, float seconds);
    // Where the box stands: over the reward's picture (canvas units).
    bool boxArea(float& x, float& y, float& w, float& h) const;

    std::function<void()> onOpened_;
    bool playing_ = false;
    bool opened_ = false;
    float time_ = 0;
    // Where the lid flies once off, and the box's place at the opening.
    Vec2 lidOffset_{};
    Vec2 lidVelocity_{};
    ConfettiBurst confetti_;
};

}  // namespace zv
