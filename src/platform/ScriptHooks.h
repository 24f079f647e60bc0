#pragma once
// The input script's verbs that reach past the pointer, each through the path the real event takes:
//
//   <frame> key NAME        an SDL key (Escape, Return, Space, Tab, Up, F11, "Keypad Enter"...) that the
//                           game uses: pressed that frame, released the next
//   <frame> pad BUTTON      a gamepad button (a, b, x, y, start, back, up, down, left, right): the same
//   <frame> tap NAME        a press and a release at the centre of the named interface element
//                           (UiRect::uiName) as drawn in the frame before, which a player would see; one
//                           that is not shown, or not enabled, fails the run
//   <frame> background      the window minimised, and restored: the application pause
//   <frame> foreground
//   <frame> quit            the window's close request (App::requestClose)
//   <frame> clock +SECONDS  the wall clock jumps forward (headless runs only: refused at load otherwise)

#include "platform/input/InputScript.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keycode.h>

#include <functional>
#include <string>
#include <vector>

namespace zv {

class ScriptHooks {
public:
    // One jump of the clock longer than this is refused (DateTime caps their sum as well).
    static constexpr double MAX_CLOCK_JUMP_SECONDS = 1e9;

    // What the verbs ask of the engine.
    struct Host {
        bool headless = true;
        // A key going down (alt: with Alt held) and up, as the engine takes SDL's.
        std::function<void(SDL_Keycode key, bool alt)> keyDown;
        std::function<void(SDL_Keycode key)> keyUp;
        std::function<void(bool paused)> setPaused;
        // Ends the run as failed, with this text (it names the line).
        std::function<void(const std::string& why)> fail;
    };

    explicit ScriptHooks(Host host);

    // Adds the verbs to script (before it is loaded); the hooks must outlive it.
    void install(InputScript& script);
    // Releases what the script pressed in the frame before; runs each frame before the script plays.
    void beginFrame();

private:
    void tap(const ScriptEvent& e);

    Host host_;
    const InputScript* script_ = nullptr;
    std::vector<SDL_Keycode> heldKeys_;
    std::vector<SDL_GameControllerButton> heldButtons_;
};

}  // namespace zv
