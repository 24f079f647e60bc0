#pragma once
// A mode unlock: a feat in play that, once done, leaves the unlock pending for the main menu. Its
// progress and flags live in the store (Prefs), read when the rule is made.

#include "achievements/AchievementEvent.h"

#include <cstdint>
#include <string>

namespace zv {

class Achievement {
public:
    virtual ~Achievement() = default;

    // Hears one event of the run; true when this event did the feat (the pending flag is now set).
    // A finished rule, or one whose unlock is already pending, hears nothing more.
    virtual bool handleEvent(const AchievementEvent& event) = 0;
    // The mode is unlocked (by the feat, through the main menu, or bought): stored, and final.
    virtual void unlock() = 0;
    // The feat was done and the main menu has yet to unlock the mode (its pop-up is owed).
    virtual bool isPending() const = 0;

    std::string id;
    bool isFinished = false;
    // Nothing reads it; kept for the platform's record of the rule.
    int32_t reward = 0;
};

}  // namespace zv
