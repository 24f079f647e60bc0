/*
 * Drives one badge from the notices: refresh() resolves the badge's place, asks Notifications
 * whether its target is marked, then writes the text and shows or hides the object. load() turns
 * the target name into an enum value once, and later refreshes use only that value. Nothing here
 * polls: a badge changes when refresh() or refreshAllUnder() is called.
 */
#include "notices/NotificationIconController.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/App.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

#include <vector>

namespace zv {

ZV_REGISTER_COMPONENT(NotificationIconController)

void NotificationIconController::load(FieldReader& r) {
    r.readComponent("notificationCounter", notificationCounter);
    r.read("target", target);
    // An unknown name leaves this empty, and refresh() then keeps the badge hidden. Changing
    // target after loading has no effect on what is asked.
    targetId_ = Notifications::targetByName(target);
    r.read("counted", counted);
    r.read("attachTo", attachTo);
}

void NotificationIconController::setNotificationCount(int32_t count) {
    if (UiText* t = notificationCounter.get())
        t->setText(count == EXCLAMATION_MARK_VALUE ? std::string("!") : std::to_string(count));
}

std::string NotificationIconController::text() {
    UiText* t = notificationCounter.get();
    return t ? t->text() : std::string();
}

bool NotificationIconController::attach() {
    if (attachTo.empty()) return true;
    GameObject* parent = gameObject().parent();
    const UiRect* at = parent ? parent->getComponent<UiRect>() : nullptr;
    if (at && at->uiName == attachTo) return true;
    // The search walks the scene: a badge whose button is not there yet looks again once a second.
    const int64_t frame = Time::frameCount();
    // After a miss at frame 100, calls up to frame 159 return false without searching, and frame
    // 160 searches again. The initial -1 lets the first call search at once.
    if (lastSearchFrame_ >= 0 && frame - lastSearchFrame_ < SEARCH_EVERY_FRAMES) return false;
    lastSearchFrame_ = frame;
    UiRect* button = UiRect::findByName(gameObject().scene(), attachTo);
    if (!button) return false;
    // The badge's anchors are authored against its button: it keeps its local layout there.
    gameObject().setParent(&button->gameObject(), false);
    return true;
}

bool NotificationIconController::refresh(int32_t& count) {
    count = 0;
    const std::optional<Notifications::Target>& which = targetId_;
    // Warned once per badge, since refresh() may run many times.
    if (!which && !badTargetLogged_) {
        badTargetLogged_ = true;
        Log::warn("NotificationIconController: unknown target \"{}\" on {}, the badge stays hidden", target,
                  gameObject().name());
    }
    Notifications* notices = App::services().find<Notifications>();
    bool marked = false;
    // attach() comes last, so a badge with no valid target or no notices service never searches
    // the scene.
    if (which && notices && attach()) {
        if (counted) {
            marked = notices->shouldBeMarked(*which, count);
        } else {
            marked = notices->shouldBeMarked(*which);
            // Uncounted badges report 1, which setNotificationCount() draws as "!"; a counted
            // badge with one thing waiting looks the same, and with two it shows "2".
            count = marked ? EXCLAMATION_MARK_VALUE : 0;
        }
    }
    // The text is set before the object is shown, so an old count does not appear. A hidden badge
    // keeps its last text.
    if (marked) setNotificationCount(count);
    if (gameObject().activeSelf() != marked) gameObject().setActive(marked);
    return marked;
}

void NotificationIconController::refreshAllUnder(GameObject& root) {
    std::vector<NotificationIconController*> badges;
    root.getComponentsInChildren(badges, true);
    // The list is complete before the first refresh, because attach() can move a badge to another
    // parent while the loop runs. Inactive badges are included, or a hidden one could not come
    // back.
    for (NotificationIconController* b : badges) b->refresh();
}

}  // namespace zv
