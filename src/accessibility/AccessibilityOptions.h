#pragma once
// The accessibility options in force: reduced motion, one-switch play, high contrast and the text size.
// They are local settings (Prefs) that a settings screen changes while the game runs, and a command line
// may override for one run without storing. One lives as long as the program (a session service of the
// app: the first one registered stays); code that asks with none registered (tools, most tests) gets the
// defaults: everything off, text at 100 %.
//
// How a change reaches the game: whoever saves one of the keys calls reload() on the registered options;
// the game scene calls it again at its start. Readers ask current() when they act (a frame, a run's
// start), so nothing has to be told twice; the text scale is handed down to the interface layer
// (UiText::setTextScale) by reload() itself.

#include <cstdint>
#include <optional>

namespace zv {

class AccessibilityOptions {
public:
    AccessibilityOptions() = default;
    AccessibilityOptions(const AccessibilityOptions&) = delete;
    AccessibilityOptions& operator=(const AccessibilityOptions&) = delete;
    ~AccessibilityOptions();

    // Registers this one as the app's (unless one is already live); unregisters on destruction, and
    // puts the interface's text scale back to 100 %.
    void registerWithApp();
    // Reads the stored options again (the store must be open), keeping the overrides, and passes the text
    // scale to the interface.
    void reload();

    // Overrides for this run only (the command line's flags, a test): they win over the store and are
    // never saved. Take effect at the next reload().
    void overrideReducedMotion(bool on) { reducedMotionOverride_ = on; }
    void overrideOneSwitch(bool on) { oneSwitchOverride_ = on; }
    void overrideHighContrast(bool on) { highContrastOverride_ = on; }
    // 100 or 130; anything else reads as 100.
    void overrideTextSize(int32_t percent);

    // No camera shake or tilt, no full-screen flash, effects that would sweep the screen stay in place.
    bool reducedMotion() const { return reducedMotion_; }
    // One switch jumps in the direction the square shows; a second switch or a long press turns it.
    bool oneSwitch() const { return oneSwitch_; }
    // The high-contrast palettes, outlined hazards and an outlined square.
    bool highContrast() const { return highContrast_; }
    // The interface's text size in percent (100 or 130), and as a factor.
    int32_t textSize() const { return textSize_; }
    float textScale() const { return static_cast<float>(textSize_) / 100.0f; }

    // The app's options, or the defaults when none is registered. Valid until the next registration.
    static const AccessibilityOptions& current();
    // The app's options to change (nullptr when none is registered): a settings screen reloads them.
    static AccessibilityOptions* registered();

    static constexpr int32_t LARGE_TEXT = 130;

private:
    bool reducedMotion_ = false;
    bool oneSwitch_ = false;
    bool highContrast_ = false;
    int32_t textSize_ = 100;
    std::optional<bool> reducedMotionOverride_, oneSwitchOverride_, highContrastOverride_;
    std::optional<int32_t> textSizeOverride_;
    bool registered_ = false;
    bool loaded_ = false;
};

}  // namespace zv
