#pragma once
// The title shown between runs until the main menu exists: the game's name and the three modes.
// A click on a mode or the keys 1 to 3 start one; Tab (or a click on the controls line) switches
// between tap and swipe control.

#include "platform/scene/Component.h"

namespace zv {

class TitleController : public Component {
    ZV_COMPONENT(TitleController)
public:
    void update() override;
    void onGUI() override;

    void show();
    void hide();
    bool isShown() const { return shown_; }

private:
    void choose(int index);
    void switchControls();

    bool shown_ = false;
};

}  // namespace zv
