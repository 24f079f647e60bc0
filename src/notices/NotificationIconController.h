#pragma once
// One notice badge: a small round mark on a button with "!" for a single thing waiting, or the count.
// It shows while the notices (Notifications) mark its target and hides otherwise.
//
// A badge may name the button it belongs to by that button's uiName (attachTo): it is then moved under
// that button, where its own anchors place it (its top-right corner, say), the first time the button is
// found. Until a button of that name exists the badge stays hidden, so a badge can be authored before its
// button is.

#include "notices/Notifications.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zv {

class UiText;

class NotificationIconController : public Component {
    ZV_COMPONENT(NotificationIconController)
public:
    static constexpr int32_t EXCLAMATION_MARK_VALUE = 1;

    // Fields: notificationCounter (the UiText of the count), target (a Notifications target name:
    // "customization", "upgrade", "missions", "back_to_menu", "characters", "shields", "trails"), counted
    // (false: the customise tabs' marks, "!" whenever marked), attachTo (the button's uiName).
    void load(FieldReader& r) override;

    // "!" for EXCLAMATION_MARK_VALUE, the count in decimal otherwise.
    void setNotificationCount(int32_t count);
    // Asks the notices for this badge's target and shows or hides it; false when hidden (no target, no
    // notices service, nothing marked, or its button not there yet). count gets the number shown.
    bool refresh(int32_t& count);
    bool refresh() {
        int32_t count = 0;
        return refresh(count);
    }
    // Refreshes every badge at or under root, shown or not.
    static void refreshAllUnder(GameObject& root);
    // The badge's own text, as shown last ("" before the first count).
    std::string text();

    Ref<UiText> notificationCounter;
    std::string target;
    bool counted = true;
    std::string attachTo;

private:
    // Under its button, or false when that is not there.
    bool attach();

    static constexpr int64_t SEARCH_EVERY_FRAMES = 60;
    std::optional<Notifications::Target> targetId_;  // target, resolved as the badge loads
    bool badTargetLogged_ = false;
    int64_t lastSearchFrame_ = -1;
};

}  // namespace zv
