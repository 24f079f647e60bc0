#pragma once
// The pause button at the HUD's top-left corner: a mouse or touch player's way to the pause screen
// (keys and gamepads have back). Shown while a run is being played; a press on it is not a jump.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zv {

class PauseButton : public Component {
    ZV_COMPONENT(PauseButton)
public:
    // Fields: button (the object with the UiButton, below this one: shown and hidden while this one
    // keeps listening to the run).
    void load(FieldReader& r) override;
    void awake() override;
    // The run exists by now: follows its start, death and revival.
    void start() override;

    ObjectHandle button;

private:
    void setShown(bool shown);
};

}  // namespace zv
