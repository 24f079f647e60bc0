/*
 * Swaps two objects every frame by whether a power-up is running, and passes the boost button's
 * click to SkillsController, which decides whether the offer opens.
 */
#include "screens/SkillBoostButton.h"

#include "audio/AudioManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "screens/SkillsController.h"
#include "skills/SkillsModel.h"

namespace zv {

ZV_REGISTER_COMPONENT(SkillBoostButton)

void SkillBoostButton::load(FieldReader& r) {
    r.readObject("boostButton", boostButton);
    r.readObject("clockButton", clockButton);
}

void SkillBoostButton::awake() {
    if (GameObject* o = boostButton.get())
        if (auto* b = o->getComponent<UiButton>()) b->onClick = [this] { onBoostClick(); };
}

void SkillBoostButton::update() {
    SkillsModel* skills = findService<SkillsModel>();
    // Without a SkillsModel nothing counts as running, so the button shows and not the clock.
    const bool running = skills && skills->isBoostActive();
    if (GameObject* o = boostButton.get()) o->setActive(!running);
    if (GameObject* o = clockButton.get()) o->setActive(running);
}

void SkillBoostButton::onBoostClick() {
    // The sound comes before the controller's checks, so it plays even when the offer is then
    // refused.
    AudioManager::oneShot("click");
    if (SkillsController* screen = findService<SkillsController>()) screen->onBoostSkillPopupClick();
}

}  // namespace zv
