/*
 * Gives an input script verbs that drive the engine and Input along the paths real events take.
 * Each verb is added as a pair: a check that returns an error text, or an empty string when the
 * arguments are good, and an action that then relies on those arguments without testing them
 * again. A press made by key or pad is remembered until beginFrame releases it, while tap presses
 * and releases at once. Callbacks left unset in the host are skipped.
 */
#include "platform/ScriptHooks.h"

#include "platform/SdlInput.h"
#include "platform/core/DateTime.h"
#include "platform/core/DisplayText.h"
#include "platform/input/Input.h"
#include "platform/render/Gui.h"
#include "platform/render/Screen.h"
#include "platform/services/App.h"
#include "platform/ui/UiSystem.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace zv {

namespace {

// The words after the verb as one name: SDL's key names may hold spaces ("Keypad Enter").
std::string joined(const std::vector<std::string>& words) {
    std::string s;
    for (const std::string& w : words) s += (s.empty() ? "" : " ") + w;
    return s;
}

// An empty result means accepted, as in every check here; "background now" would give
// "'background' takes no arguments".
std::string noArguments(const char* verb, const std::vector<std::string>& a) {
    return a.empty() ? "" : std::string("'") + verb + "' takes no arguments";
}

// "+SECONDS": a plain decimal number of seconds, 0 or more.
std::optional<double> clockJump(const std::vector<std::string>& a) {
    // The size test refuses a lone "+", so the first character after the sign is there to be
    // looked at.
    if (a.size() != 1 || a[0].size() < 2 || a[0][0] != '+') return std::nullopt;
    const char* first = a[0].data() + 1;
    const char* end = a[0].data() + a[0].size();
    // Must start with a digit: from_chars would also take a minus sign, "inf" or "nan". This
    // refuses "+-5" and "+.5" too, while "+0.5" gives 0.5.
    if (*first < '0' || *first > '9') return std::nullopt;
    double s = 0;
    auto [ptr, ec] = std::from_chars(first, end, s, std::chars_format::fixed);
    // The whole word has to be used up: in fixed format "+1e3" stops after the 1, leaving ptr
    // short of end, and is refused, as is "+5s".
    if (ec != std::errc() || ptr != end || !(s >= 0 && s <= ScriptHooks::MAX_CLOCK_JUMP_SECONDS)) return std::nullopt;
    return s;
}

}  // namespace

ScriptHooks::ScriptHooks(Host host) : host_(std::move(host)) {}

void ScriptHooks::install(InputScript& script) {
    // Kept for tap, which needs the script to say where a failing event stands.
    script_ = &script;
    script.addVerb(
        "key",
        [](const std::vector<std::string>& a) -> std::string {
            if (a.empty()) return "'key' expects a key's name (Escape, Return, Space, Tab, Up, F11...)";
            if (SdlInput::keyNamed(joined(a))) return "";
            return "'key' expects a key the game uses, by SDL's name (Escape, Return, Space, Tab, Up, F11...); '" +
                   DisplayText::escaped(joined(a), 40) + "' is not one";
        },
        [this](const ScriptEvent& e) {
            // The check has already found this key by the same lookup, so the optional is
            // dereferenced untested; the two must keep agreeing.
            SDL_Keycode k = *SdlInput::keyNamed(joined(e.args));
            if (host_.keyDown) host_.keyDown(k, false);
            heldKeys_.push_back(k);
        });
    script.addVerb(
        "pad",
        [](const std::vector<std::string>& a) -> std::string {
            if (a.size() == 1 && SdlInput::padButtonNamed(a[0])) return "";
            return "'pad' expects a, b, x, y, start, back, up, down, left or right";
        },
        [this](const ScriptEvent& e) {
            SDL_GameControllerButton b = *SdlInput::padButtonNamed(e.args[0]);
            SdlInput::padButton(b, true);
            heldButtons_.push_back(b);
        });
    script.addVerb(
        "tap",
        [](const std::vector<std::string>& a) -> std::string {
            return a.size() == 1 ? "" : "'tap' expects the name of an interface element";
        },
        [this](const ScriptEvent& e) { tap(e); });
    script.addVerb(
        "background", [](const std::vector<std::string>& a) { return noArguments("background", a); },
        [this](const ScriptEvent&) {
            if (host_.setPaused) host_.setPaused(true);
        });
    script.addVerb(
        "foreground", [](const std::vector<std::string>& a) { return noArguments("foreground", a); },
        [this](const ScriptEvent&) {
            if (host_.setPaused) host_.setPaused(false);
        });
    script.addVerb(
        "quit", [](const std::vector<std::string>& a) { return noArguments("quit", a); },
        [](const ScriptEvent&) { App::requestClose(); });
    // The headless flag is copied into the check, so it is the host's value at the time of install
    // that decides.
    script.addVerb(
        "clock",
        [headless = host_.headless](const std::vector<std::string>& a) -> std::string {
            if (!headless) return "'clock' moves the clock of a headless run only; a window reads the device's";
            if (clockJump(a)) return "";
            return "'clock' expects +SECONDS, 0 to " + std::to_string(static_cast<long long>(MAX_CLOCK_JUMP_SECONDS)) +
                   " (e.g. +3600 or +0.5)";
        },
        [](const ScriptEvent& e) { DateTime::advance(*clockJump(e.args)); });
}

void ScriptHooks::beginFrame() {
    // Run after the script instead, this would release keys pressed in the same frame. Both lists
    // are emptied below so that a release is not repeated on later frames.
    for (SDL_Keycode k : heldKeys_)
        if (host_.keyUp) host_.keyUp(k);
    for (SDL_GameControllerButton b : heldButtons_) SdlInput::padButton(b, false);
    heldKeys_.clear();
    heldButtons_.clear();
}

void ScriptHooks::tap(const ScriptEvent& e) {
    const std::string& name = e.args[0];
    std::vector<UiElement> shown = UiSystem::drawnElements();
    // Points into the local list above, which must not change while target is in use.
    const UiElement* target = nullptr;
    // Of elements of the same name, the topmost that can be pressed, else the topmost.
    for (const UiElement& el : shown)
        if (el.name == name && (!target || el.enabled || !target->enabled)) target = &el;
    // Only reports; each caller has to return by itself, or the tap would go on.
    auto fail = [&](const std::string& why) {
        if (host_.fail) host_.fail(script_->where(e) + ": tap " + DisplayText::escaped(name, 40) + ": " + why);
    };
    if (!target) {
        std::string names;
        for (const UiElement& el : shown) names += (names.empty() ? "" : ", ") + el.name;
        fail("no element of that name is shown (shown: " +
             (names.empty() ? std::string("nothing") : DisplayText::escaped(names, 200)) + ")");
        return;
    }
    if (!target->enabled) {
        fail("it is shown but not enabled");
        return;
    }
    // Canvas units to playfield pixels, where the pointer lives.
    float scale = Screen::height() / Gui::CANVAS_HEIGHT;
    // One scale, taken from the height, serves both axes: at scale 2, an element with x 100 and w
    // 50 is pressed at x 250.
    Vec2 centre{(target->rect.x + target->rect.w * 0.5f) * scale, (target->rect.y + target->rect.h * 0.5f) * scale};
    // Down and up in one frame make a click, as a quick tap does.
    Input::pointerPress(centre);
    Input::pointerRelease(centre);
}

}  // namespace zv
