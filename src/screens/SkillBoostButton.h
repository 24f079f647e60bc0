#pragma once
// The power-up's place on the skills screen: the button that offers it (boostButton) while none runs,
// and the clock with its countdown (clockButton) while one does.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zv {

class SkillBoostButton : public Component {
    ZV_COMPONENT(SkillBoostButton)
public:
    // Fields: boostButton (an object with a UiButton), clockButton.
    void load(FieldReader& r) override;
    void awake() override;
    void update() override;

    // Opens the power-up offer (nothing while a power-up runs).
    void onBoostClick();

    ObjectHandle boostButton;
    ObjectHandle clockButton;
};

}  // namespace zv
