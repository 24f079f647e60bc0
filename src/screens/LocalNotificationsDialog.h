#pragma once
// The one question whether the player wants reminders ("notifications_permission"): yes enables them,
// no or the back key disables them; either way the answer is stored and never asked again (the
// settings' switch changes it later). The main menu shows it with offerIfUnasked().

#include "platform/scene/Handle.h"
#include "screens/Popup.h"

namespace zv {

class LocalNotificationsManager;

class LocalNotificationsDialog : public Popup {
    ZV_COMPONENT(LocalNotificationsDialog)
public:
    // Fields: defaultButton, yesButton, noButton (objects with a UiButton).
    void load(FieldReader& r) override;
    void awake() override;
    void onBackButtonHandler() override { onNoClick(); }

    // Shows the question when the player has not answered yet; true when it opened.
    bool offerIfUnasked();
    void onYesClick();
    void onNoClick();

    ObjectHandle yesButton;
    ObjectHandle noButton;

private:
    LocalNotificationsManager* manager() const;
};

}  // namespace zv
