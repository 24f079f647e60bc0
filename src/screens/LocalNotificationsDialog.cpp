#include "screens/LocalNotificationsDialog.h"

#include "audio/AudioManager.h"
#include "notifications/LocalNotificationsManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace zv {

ZV_REGISTER_COMPONENT(LocalNotificationsDialog)

void LocalNotificationsDialog::load(FieldReader& r) {
    Popup::load(r);
    r.readObject("yesButton", yesButton);
    r.readObject("noButton", noButton);
}

void LocalNotificationsDialog::awake() {
    onButtonClick(yesButton, [this] { onYesClick(); });
    onButtonClick(noButton, [this] { onNoClick(); });
    gameObject().setActive(false);
}

LocalNotificationsManager* LocalNotificationsDialog::manager() const {
    return gameObject().scene().services().find<LocalNotificationsManager>();
}

bool LocalNotificationsDialog::offerIfUnasked() {
    LocalNotificationsManager* m = manager();
    if (isShown() || !m || !m->isUnasked()) return false;
    show();
    return true;
}

void LocalNotificationsDialog::onYesClick() {
    if (!isShown()) return;
    hide();
    AudioManager::oneShot("click");
    // Yes means yes: the settings' switch flips the state, which from a state other than Unasked (a
    // question left open while the switch was used) would turn reminders off.
    if (LocalNotificationsManager* m = manager()) m->setEnabled(true);
}

void LocalNotificationsDialog::onNoClick() {
    if (!isShown()) return;
    hide();
    AudioManager::oneShot("click");
    if (LocalNotificationsManager* m = manager()) m->setEnabled(false);
}

}  // namespace zv
