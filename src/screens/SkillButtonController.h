#pragma once
// One skill's row on the skills screen: its name and description, a pip per level (bought ones in
// onColor, the one a running power-up lends in boostActiveColor, the rest in offColor), and the upgrade
// button with the next level's price, coloured by whether the wallet holds it; a maxed skill shows
// maxedLabel instead of the button. The row redraws itself every frame from the skills and the wallet.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/core/Math.h"
#include "skills/SkillsModel.h"

namespace zv {

class UiImage;
class UiText;

class SkillButtonController : public Component {
    ZV_COMPONENT(SkillButtonController)
public:
    // Fields: skill (its stored name: "shield", "boost", "zoom", "magnet", "diamond_rush", "bomb",
    // "backpack"), onColor, offColor, boostActiveColor, levels (an object whose children are the pips,
    // each with a UiImage), upgradeButton (an object with a UiButton), upgradeImage, costText,
    // maxedLabel, nameText, descriptionText.
    void load(FieldReader& r) override;
    void awake() override;
    void start() override;
    void update() override;

    // The upgrade button's click: the screen buys the row's next level.
    void onUpgradeClick();
    // Colours the pips and the button, shows the price or the maxed label, as the skills stand now.
    void refresh();

    SkillsModel::Skills skill = SkillsModel::Skills::Shield;
    Color onColor{0.3f, 0.73f, 0.39f, 1};
    Color offColor{0.3f, 0.32f, 0.38f, 1};
    Color boostActiveColor{1, 0.82f, 0.4f, 1};
    ObjectHandle levels;
    ObjectHandle upgradeButton;
    Ref<UiImage> upgradeImage;
    Ref<UiText> costText;
    ObjectHandle maxedLabel;
    Ref<UiText> nameText;
    Ref<UiText> descriptionText;
};

}  // namespace zv
