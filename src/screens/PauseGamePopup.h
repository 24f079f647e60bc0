#pragma once
// The pause screen: resume, restart and home over the standing run. It shows while the run is paused
// (the back key, or the window losing focus) and goes when the run resumes or ends. The back key on it
// resumes. The settings panel opens over it once it exists, through `hidden`.

#include "platform/scene/Handle.h"
#include "screens/Popup.h"

namespace zv {

class PauseGamePopup : public Popup {
    ZV_COMPONENT(PauseGamePopup)
public:
    // Fields: defaultButton, resumeButton, restartButton, homeButton (objects with a UiButton), missions
    // (an object whose children carry the MissionSlotPreviews, in slot order).
    void load(FieldReader& r) override;
    void awake() override;
    void onBackButtonHandler() override;
    // Fills the mission previews, then shows.
    void show() override;
    // Each preview shows the active mission of its slot, or its coming-soon face.
    void initSlots();

    ObjectHandle resumeButton;
    ObjectHandle restartButton;
    ObjectHandle homeButton;
    ObjectHandle missions;

private:
    void resume();
    void restart();
    void home();
};

}  // namespace zv
