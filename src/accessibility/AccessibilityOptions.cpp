/*
 * Resolves accessibility settings from stored preferences, with overrides taking precedence, and
 * publishes them through the app's services. A changed preference or override shows only after the
 * next reload(). Only a registered instance drives the global text scale; readers calling
 * current() get that instance, or shared defaults when none is registered.
 */
#include "accessibility/AccessibilityOptions.h"

#include "platform/core/Log.h"
#include "platform/services/App.h"
#include "platform/ui/UiText.h"
#include "progress/Prefs.h"

namespace zv {

namespace {
// Any percent other than LARGE_TEXT becomes 100, so an odd stored or overridden value cannot scale
// the text.
int32_t accessibilityTextSize(int32_t percent) {
    return percent == AccessibilityOptions::LARGE_TEXT ? AccessibilityOptions::LARGE_TEXT : 100;
}
}  // namespace

AccessibilityOptions::~AccessibilityOptions() {
    // An unregistered instance, such as the fallback in current(), must not reset the global
    // scale.
    if (!registered_) return;
    App::services().remove(*this);
    UiText::setTextScale(1.0f);
}

void AccessibilityOptions::registerWithApp() {
    registered_ = App::services().add(*this, {}, Services::Lifetime::Session);
}

void AccessibilityOptions::overrideTextSize(int32_t percent) { textSizeOverride_ = accessibilityTextSize(percent); }

void AccessibilityOptions::reload() {
    const bool was[] = {reducedMotion_, oneSwitch_, highContrast_};
    const int32_t wasText = textSize_;
    reducedMotion_ = reducedMotionOverride_.value_or(Prefs::loadReducedMotion());
    oneSwitch_ = oneSwitchOverride_.value_or(Prefs::loadOneSwitch());
    highContrast_ = highContrastOverride_.value_or(Prefs::loadHighContrast());
    textSize_ = textSizeOverride_.value_or(accessibilityTextSize(Prefs::loadTextSize()));
    if (registered_) UiText::setTextScale(textScale());
    // The first load counts as a change, but a return to all defaults logs nothing.
    const bool changed = !loaded_ || was[0] != reducedMotion_ || was[1] != oneSwitch_ || was[2] != highContrast_ ||
                         wasText != textSize_;
    loaded_ = true;
    if (changed && (reducedMotion_ || oneSwitch_ || highContrast_ || textSize_ != 100))
        Log::info("accessibility: reduced motion {}, one switch {}, high contrast {}, text {} %", reducedMotion_,
                  oneSwitch_, highContrast_, textSize_);
}

const AccessibilityOptions& AccessibilityOptions::current() {
    // Never reloaded, so it ignores stored preferences.
    static const AccessibilityOptions defaults;
    const AccessibilityOptions* live = App::services().find<AccessibilityOptions>();
    return live ? *live : defaults;
}

AccessibilityOptions* AccessibilityOptions::registered() { return App::services().find<AccessibilityOptions>(); }

}  // namespace zv
