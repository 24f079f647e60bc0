#pragma once
// The reminders switch on the settings pop-up: it shows whether local notifications are enabled
// (LocalNotificationsManager), and a click flips them, stored at once ("local_notifications_state" 1 or 2).
// The settings pop-up forwards its button's click here.

#include "platform/core/Math.h"
#include "platform/scene/Component.h"

namespace zv {

class NotificationsButton : public Component {
    ZV_COMPONENT(NotificationsButton)
public:
    // Fields: onColor, offColor (the button's colour while enabled / not).
    void load(FieldReader& r) override;
    void start() override { updateSprite(); }

    // Flips the reminders and shows the new state.
    void onClick();
    // The look follows the state: ON in onColor, OFF in offColor.
    void updateSprite();

    Color onColor{0.30f, 0.73f, 0.39f, 1};
    Color offColor{0.23f, 0.27f, 0.39f, 1};
};

}  // namespace zv
