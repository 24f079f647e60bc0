#pragma once
// How SDL's keys and gamepad buttons reach Input: the one map that real events and scripted ones go
// through, so that a script presses a key exactly as a player does.

#include "platform/input/Input.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keycode.h>

#include <optional>
#include <string>

namespace zv::SdlInput {

// Our key for an SDL key; nullopt for the keys the game does not use.
std::optional<Key> keyFor(SDL_Keycode key);
// The SDL key a name stands for, by SDL's names ("Escape", "Return", "Keypad Enter", "a"; any letter
// case), when it is one of ours; nullopt otherwise.
std::optional<SDL_Keycode> keyNamed(const std::string& name);

// A gamepad button going down (down) or up, given to Input as the game reads it.
void padButton(SDL_GameControllerButton button, bool down);
// The button of a script's name: a, b, x, y, start, back, up, down, left, right (the pad's arrows).
std::optional<SDL_GameControllerButton> padButtonNamed(const std::string& name);

}  // namespace zv::SdlInput
