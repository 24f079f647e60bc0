#pragma once
// The attract mode: after a long moment without any input on the main menu (no pop-up or screen over
// it), the built-in player climbs a Normal run behind the menu, which stays up, dimmed by the overlay
// (screen "attract"). The run is nobody's: the store works in its sandbox (AttractMode), so nothing of
// it is kept, analytics and the sound effects keep quiet, and the music plays on. When the run ends the
// scene reloads and the next one starts at once. Any input (a key, the pointer or a touch, a gamepad's
// button, the wheel, the window going to the background) ends it: the scene reloads on the menu, as it
// stood, and the idle wait starts over; that input does nothing else (the overlay takes the pointer,
// and the menu's keys wait for the flag).

#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zv {

class MainMenuController;

class AttractModeController : public Component {
    ZV_COMPONENT(AttractModeController)
public:
    // Fields: menu (the MainMenuController), hud (hidden during the demonstration), overlay (the "attract" canvas: the dim over the menu, active only during the attract
    // mode), idleSeconds (the wait on the menu), restartDelay (from a demonstration run's death to the
    // next), skill (the built-in player's, below 1 so its runs end now and then).
    void load(FieldReader& r) override;
    void awake() override;
    void start() override;
    void update() override;
    void onApplicationPause(bool paused) override;
    void onDestroy() override;

    bool isAttracting() const { return attracting_; }
    // Seconds without input on a menu ready for it (0 while the menu is not).
    float idleTime() const { return idle_; }

    Ref<MainMenuController> menu;
    ObjectHandle overlay;
    ObjectHandle hud;
    float idleSeconds = 30.0f;
    float restartDelay = 1.5f;
    float skill = 0.9f;

private:
    // The menu answers and nothing is over it: the only state the idle wait counts in.
    bool menuIsIdle() const;
    bool inputThisFrame();
    void begin();
    // Back to the menu at once: the scene reloads, the sandbox ends as the old scene goes.
    void leave();

    float idle_ = 0;
    bool attracting_ = false;
    bool leaving_ = false;
    bool pointerKnown_ = false;
    Vec2 lastPointer_{};
};

}  // namespace zv
