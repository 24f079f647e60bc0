/*
 * Binds one skill's row to the live skills and wallet and turns its button press into a purchase.
 * The row holds no copy of level or price: refresh() reads both afresh through findService, so
 * whatever changes them is picked up without any notification. A press goes the other way, setting
 * the skills screen's currentSkill and letting that screen check the wallet and pay.
 */
#include "screens/SkillButtonController.h"

#include "audio/AudioManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "progress/DiamondsModel.h"
#include "screens/SkillsController.h"
#include "tutorial/TutorialManager.h"

#include <string>

namespace zv {

ZV_REGISTER_COMPONENT(SkillButtonController)

void SkillButtonController::load(FieldReader& r) {
    using S = SkillsModel::Skills;
    // Scene data picks the skill by these strings, and they need not match the enum:
    // "diamond_rush" selects GoldRush.
    r.readEnum("skill", skill,
               {{"shield", S::Shield}, {"boost", S::Boost}, {"zoom", S::Zoom}, {"magnet", S::Magnet},
                {"diamond_rush", S::GoldRush}, {"bomb", S::Bomb}, {"backpack", S::Backpack}});
    r.read("onColor", onColor);
    r.read("offColor", offColor);
    r.read("boostActiveColor", boostActiveColor);
    r.readObject("levels", levels);
    r.readObject("upgradeButton", upgradeButton);
    r.readComponent("upgradeImage", upgradeImage);
    r.readComponent("costText", costText);
    r.readObject("maxedLabel", maxedLabel);
    r.readComponent("nameText", nameText);
    r.readComponent("descriptionText", descriptionText);
}

void SkillButtonController::awake() {
    if (GameObject* o = upgradeButton.get())
        if (auto* b = o->getComponent<UiButton>()) b->onClick = [this] { onUpgradeClick(); };
}

void SkillButtonController::start() {
    SkillsModel* skills = findService<SkillsModel>();
    if (!skills) return;
    const SkillsModel::SkillDef& def = skills->getSkillDef(skill);
    // Name and description are written once here; refresh() only redoes what can change.
    if (UiText* t = nameText.get()) t->setText(def.name);
    if (UiText* t = descriptionText.get()) t->setText(def.description);
    refresh();
}

void SkillButtonController::update() { refresh(); }

void SkillButtonController::onUpgradeClick() {
    AudioManager::oneShot("click");
    TutorialManager* t = findService<TutorialManager>();
    const bool lesson = t && t->isShow();
    // While a lesson shows only its own button buys (the helmet's, when the upgrade lesson is the one).
    if (lesson && (t->currentStepId() != TutorialManager::TUTORIAL_SHOW_UPGRADE_SKILL_BUTTON ||
                   skill != SkillsModel::Skills::Shield))
        return;
    // upgradeCurrentSkill() takes no argument and buys whatever currentSkill holds, so the
    // assignment has to come first.
    if (SkillsController* screen = findService<SkillsController>()) {
        screen->currentSkill = skill;
        screen->upgradeCurrentSkill();
    }
    // lesson can be true only when t was found, so t needs no second null test.
    if (lesson) t->hideTutorial(TutorialManager::TUTORIAL_SHOW_UPGRADE_SKILL_BUTTON);
}

void SkillButtonController::refresh() {
    SkillsModel* skills = findService<SkillsModel>();
    if (!skills) return;
    const int32_t real = skills->getSkillRealLevel(skill);
    const bool poweredUp = skills->isBoostActive();
    if (GameObject* pips = levels.get()) {
        const auto& children = pips->children();
        for (size_t i = 0; i < children.size(); i++) {
            // With real at 2 and a power-up running, pips 0 and 1 get onColor, pip 2
            // boostActiveColor and the rest offColor. When real equals the number of pips, no
            // index matches it and no pip shows the lent level. A child without a UiImage still
            // uses up an index.
            const int32_t k = static_cast<int32_t>(i);
            // The pip after the bought ones is the level a running power-up lends.
            Color c = k < real ? onColor : (k == real && poweredUp ? boostActiveColor : offColor);
            if (auto* image = children[i]->getComponent<UiImage>()) image->color = c;
        }
    }
    const bool maxed = skills->isMaxed(skill);
    if (GameObject* o = upgradeButton.get()) o->setActive(!maxed);
    if (GameObject* o = maxedLabel.get()) o->setActive(maxed);
    // A maxed skill has no next level to price, so the cost is not asked for and the hidden button
    // keeps its last text and colour.
    if (maxed) return;
    const int32_t cost = skills->getUpgradeCost(skill);
    if (UiText* t = costText.get()) t->setText(std::to_string(cost));
    DiamondsModel* wallet = findService<DiamondsModel>();
    if (UiImage* image = upgradeImage.get()) image->color = wallet && wallet->haveDiamonds(cost) ? onColor : offColor;
}

}  // namespace zv
