/*
 * Repaints the hats in lateUpdate() from the hits left and the skill's limit, and hides them
 * outside a run by painting them fully transparent, with the objects left active.
 */
#include "hud/HelmetsCounter.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiImage.h"
#include "run/GameModel.h"
#include "run/RunContext.h"
#include "skills/SkillsModel.h"

#include <vector>

namespace zv {

ZV_REGISTER_COMPONENT(HelmetsCounter)

void HelmetsCounter::load(FieldReader& r) {
    r.read("activeColor", activeColor);
    r.read("inactiveColor", inactiveColor);
}

void HelmetsCounter::awake() {
    gameObject().scene().addService(*this);
    // Keeps the hats' own colours from showing before the first lateUpdate().
    hideAllHudElements();
}

void HelmetsCounter::paintHat(GameObject& hat, Color color) {
    std::vector<UiImage*> images;
    hat.getComponentsInChildren(images, true);
    for (UiImage* image : images) image->color = color;
}

void HelmetsCounter::updateHudView() {
    SkillsModel* skills = findService<SkillsModel>();
    // Without skills the limit is 0, so no hat takes inactiveColor.
    const int most = skills ? skills->getCurrentLevelDef(SkillsModel::Skills::Shield).getIntValue() : 0;
    const auto& hats = gameObject().children();
    for (size_t i = 0; i < hats.size(); i++) {
        const int k = static_cast<int>(i);
        // With 1 hit left, a limit of 3 and 4 hats, the first is active, the next two inactive and
        // the last transparent. Hits are tested first, so any above the limit still show as
        // active.
        Color c = k < SkillsModel::shieldDurability ? activeColor : k < most ? inactiveColor : Color{0, 0, 0, 0};
        paintHat(*hats[i], c);
    }
}

void HelmetsCounter::hideAllHudElements() {
    for (GameObject* hat : gameObject().children()) paintHat(*hat, Color{0, 0, 0, 0});
}

void HelmetsCounter::lateUpdate() {
    RunContext* run = findService<RunContext>();
    if (run && !GameModel::isUndefinedGame() && !run->isGameOver()) updateHudView();
    else hideAllHudElements();
}

}  // namespace zv
