/*
 * Flips the reminders through LocalNotificationsManager and repaints the button from what the
 * manager then reports. No state is kept here, so updateSprite can be called at any time, also by
 * the settings pop-up.
 */
#include "settings/NotificationsButton.h"

#include "audio/AudioManager.h"
#include "notifications/LocalNotificationsManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace zv {

ZV_REGISTER_COMPONENT(NotificationsButton)

void NotificationsButton::load(FieldReader& r) {
    r.read("onColor", onColor);
    r.read("offColor", offColor);
}

void NotificationsButton::onClick() {
    AudioManager::oneShot("click");
    auto* reminders = findService<LocalNotificationsManager>();
    // Without the manager the click is heard, but neither the state nor the look changes.
    if (!reminders) return;
    // Never back to "not asked": the question that asks first (LocalNotificationsDialog) is not offered again.
    reminders->setEnabled(!reminders->isEnabled());
    updateSprite();
}

void NotificationsButton::updateSprite() {
    auto* reminders = findService<LocalNotificationsManager>();
    // A missing manager shows as OFF.
    const bool on = reminders && reminders->isEnabled();
    if (auto* image = gameObject().getComponent<UiImage>()) image->color = on ? onColor : offColor;
    if (auto* text = gameObject().getComponentInChildren<UiText>(true)) text->setKey(on ? "SETTINGS_ON" : "SETTINGS_OFF");
}

}  // namespace zv
