#pragma once
// The helmet's hits on the HUD: one hat per hit the helmet could hold, each child of this object a hat
// (its UiImages are coloured together). Hats for the hits left take activeColor, those the shield skill
// allows beyond them inactiveColor, the rest are not drawn. The hits change from the square's contacts,
// the pickups and a continue, so the counter reads them every frame of a run; between runs it is empty.

#include "platform/scene/Component.h"
#include "platform/core/Math.h"

namespace zv {

class HelmetsCounter : public Component {
    ZV_COMPONENT(HelmetsCounter)
public:
    // Fields: activeColor, inactiveColor.
    void load(FieldReader& r) override;
    void awake() override;
    void lateUpdate() override;

    // Colours the hats from SkillsModel::shieldDurability and the shield skill's current value.
    void updateHudView();
    // No hat is drawn.
    void hideAllHudElements();

    Color activeColor{0.96f, 0.84f, 0.36f, 1};
    Color inactiveColor{1, 1, 1, 0.25f};

private:
    void paintHat(GameObject& hat, Color color);
};

}  // namespace zv
