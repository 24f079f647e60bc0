/*
 * Translates SDL key codes and gamepad buttons into the keys and calls that Input understands, and
 * turns script names into the same SDL values. The switch in keyFor decides which keys are in use,
 * and keyNamed checks against it, so a key added there becomes available by name too. Pad buttons
 * reach Input directly through padButton, some as key presses and some as one-shot moves or back.
 * Nothing here remembers what is held down.
 */
#include "platform/SdlInput.h"

#include <SDL2/SDL_keyboard.h>

#include <utility>

namespace zv::SdlInput {

// Works on keycodes, not scancodes, so the letter cases follow the user's keyboard layout rather
// than the keys' positions.
std::optional<Key> keyFor(SDL_Keycode k) {
    switch (k) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_a: return Key::A;
        case SDLK_d: return Key::D;
        case SDLK_w: return Key::W;
        case SDLK_s: return Key::S;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_AC_BACK: return Key::AcBack;
        case SDLK_RETURN:
        // Both Enter keys become one Key, so code past this point cannot tell them apart.
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_SPACE: return Key::Space;
        case SDLK_TAB: return Key::Tab;
        case SDLK_1: return Key::Num1;
        case SDLK_2: return Key::Num2;
        case SDLK_3: return Key::Num3;
        case SDLK_4: return Key::Num4;
        case SDLK_5: return Key::Num5;
        case SDLK_6: return Key::Num6;
        case SDLK_7: return Key::Num7;
        case SDLK_8: return Key::Num8;
        case SDLK_9: return Key::Num9;
        case SDLK_0: return Key::Num0;
        case SDLK_F11: return Key::F11;
        case SDLK_c: return Key::C;
        case SDLK_g: return Key::G;
        case SDLK_m: return Key::M;
        case SDLK_o: return Key::O;
        default: return std::nullopt;
    }
}

std::optional<SDL_Keycode> keyNamed(const std::string& name) {
    // SDL reads its names without SDL_Init, from its default key map.
    SDL_Keycode k = SDL_GetKeyFromName(name.c_str());
    // Two ways to fail: SDL does not know the name, or it does but keyFor has no case for it, as
    // with "F1".
    if (k == SDLK_UNKNOWN || !keyFor(k)) return std::nullopt;
    return k;
}

// Moves and back act on the press alone and ignore the release. Buttons that stand in for keys
// pass on both, so a caller must report the release as well or Input gets no keyRelease.
void padButton(SDL_GameControllerButton button, bool down) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            // True means left, false right.
            if (down) Input::gamepadMove(true);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            if (down) Input::gamepadMove(false);
            break;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            if (down) Input::gamepadBack();
            break;
        case SDL_CONTROLLER_BUTTON_A: down ? Input::keyPress(Key::Enter) : Input::keyRelease(Key::Enter); break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: down ? Input::keyPress(Key::Up) : Input::keyRelease(Key::Up); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: down ? Input::keyPress(Key::Down) : Input::keyRelease(Key::Down); break;
        // The pad has no letters: Y answers where the keyboard's C does.
        case SDL_CONTROLLER_BUTTON_Y: down ? Input::keyPress(Key::C) : Input::keyRelease(Key::C); break;
        case SDL_CONTROLLER_BUTTON_X: down ? Input::keyPress(Key::G) : Input::keyRelease(Key::G); break;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: down ? Input::keyPress(Key::M) : Input::keyRelease(Key::M); break;
        case SDL_CONTROLLER_BUTTON_START: down ? Input::keyPress(Key::O) : Input::keyRelease(Key::O); break;
        default: break;
    }
}

// Matches exactly, case included: "a" finds a button, "A" gives nullopt. The shoulder buttons have
// no name here, though "left" and "right" lead to the same moves.
std::optional<SDL_GameControllerButton> padButtonNamed(const std::string& name) {
    static const std::pair<const char*, SDL_GameControllerButton> names[] = {
        {"a", SDL_CONTROLLER_BUTTON_A},
        {"b", SDL_CONTROLLER_BUTTON_B},
        {"x", SDL_CONTROLLER_BUTTON_X},
        {"y", SDL_CONTROLLER_BUTTON_Y},
        {"start", SDL_CONTROLLER_BUTTON_START},
        {"back", SDL_CONTROLLER_BUTTON_BACK},
        {"leftstick", SDL_CONTROLLER_BUTTON_LEFTSTICK},
        {"up", SDL_CONTROLLER_BUTTON_DPAD_UP},
        {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
        {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
        {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    };
    for (const auto& [n, b] : names)
        if (name == n) return b;
    return std::nullopt;
}

}  // namespace zv::SdlInput
