/*
 * Shows a mission for display only, with its description, bar and count but no claim. init names
 * the object, switches between the mission and coming-soon containers and fills in the mission.
 * The filling sits in showProgress, which MissionSlot also calls with its own widgets, so a change
 * there alters both displays.
 */
#include "screens/MissionSlotPreview.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "progression/MissionModel.h"

#include <string>

namespace zv {

ZV_REGISTER_COMPONENT(MissionSlotPreview)

void MissionSlotPreview::load(FieldReader& r) {
    r.readComponent("descriptionText", descriptionText);
    r.readComponent("progressBar", progressBar);
    r.readComponent("progressText", progressText);
    r.readObject("activeContainer", activeContainer);
    r.readObject("comingSoonContainer", comingSoonContainer);
}

void MissionSlotPreview::showProgress(const MissionModel& mission, UiText* description, UiImage* bar, UiText* count) {
    if (description) description->setKey(mission.descriptionKey);
    // A target of 0 is refused by the catalogue; the guard keeps a bad one from dividing by it.
    const float target = static_cast<float>(mission.maxValue > 0 ? mission.maxValue : 1);
    // Both sides are floats, as integer division would give 0 until the target is reached: 3 of 12
    // fills 0.25.
    if (bar) bar->setFillAmount(static_cast<float>(mission.currentProgress) / target);
    // Prints maxValue itself, not the guarded target used for the bar.
    if (count) count->setText(std::to_string(mission.currentProgress) + "/" + std::to_string(mission.maxValue));
}

void MissionSlotPreview::init(const MissionModel* mission, int k) {
    const std::string name = "mission_preview_" + std::to_string(k);
    if (auto* rect = gameObject().getComponent<UiRect>()) rect->uiName = name;
    if (UiText* t = progressText.get())
        if (auto* rect = t->gameObject().getComponent<UiRect>()) rect->uiName = name + "_progress";
    // Exactly one of the two containers is active; without a mission the old texts stay as they
    // were, inside the hidden one.
    if (GameObject* o = activeContainer.get()) o->setActive(mission != nullptr);
    if (GameObject* o = comingSoonContainer.get()) o->setActive(mission == nullptr);
    if (mission) showProgress(*mission, descriptionText.get(), progressBar.get(), progressText.get());
}

}  // namespace zv
