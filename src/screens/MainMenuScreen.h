#pragma once
// What the screens ask of the main menu: to come in, to go, and whether it is up. The menu itself
// (menu/MainMenuController) knows the screens it opens, so they know it only by this.

#include "platform/scene/Component.h"

namespace zv {

class MainMenuScreen : public Component {
public:
    static constexpr const char* TYPE_NAME = "MainMenuController";
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isShown() const = 0;
};

}  // namespace zv
