#pragma once
// The HUD's marks of the timed effects that are running (the zoom, the magnet, the diamond rush): each
// shows while its effect runs, blinks in its last START_BLINK_ANIMATION_TIME seconds and hides when it
// ends. The effects know nothing of the HUD: every frame this reads how long each has left (a restart
// shows its mark steadily again).

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <cstdint>
#include <map>

namespace zv {

class IndicatorsController : public Component {
    ZV_COMPONENT(IndicatorsController)
public:
    static constexpr float START_BLINK_ANIMATION_TIME = 3.0f;

    enum class IndicatorType : int32_t { Zoom = 0, Magnet = 1, GoldRush = 2 };
    enum class Status : int32_t { Show = 0, Hide = 1, Blink = 2 };

    // Fields: cloudIndicator, magnetIndicator, diamondIndicator (the marks' objects; a UiGroup on each
    // carries the blink), blinkPeriod (seconds of one on-and-off while blinking).
    void load(FieldReader& r) override;
    void awake() override;
    void lateUpdate() override;

    void showIndicator(IndicatorType type);
    void hideIndicator(IndicatorType type);
    // Starts the blink once; a mark already blinking goes on as it was.
    void startHideAnimation(IndicatorType type);
    // The type's mark (nullptr when the scene has none).
    GameObject* findCurrentIndicator(IndicatorType type) const;
    Status status(IndicatorType type) const;

    ObjectHandle cloudIndicator;
    ObjectHandle magnetIndicator;
    ObjectHandle diamondIndicator;
    float blinkPeriod = 0.4f;
    std::map<IndicatorType, Status> indicators;

private:
    // Seconds the type's effect has left in this run (0: not running).
    static float timeLeft(IndicatorType type);
    // A blinking mark is lit for the first half of each period, counted from the effect's end.
    void paintBlink(IndicatorType type, float left);
    std::map<IndicatorType, float> lastLeft_;
};

}  // namespace zv
