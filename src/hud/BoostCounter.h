#pragma once
// A development aid on the HUD: the free boosts owned, as figures, and one more on each click. Shown in
// a development build only (the scene's devBuild or --dev-build); a player's game never has it.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zv {

class BoostModel;
class UiText;

class BoostCounter : public Component {
    ZV_COMPONENT(BoostCounter)
public:
    // Fields: boostModel (the run's BoostModel), text (the UiText of the figures). A UiButton on this
    // object calls onClick().
    void load(FieldReader& r) override;
    void awake() override;
    // The run exists by now: hides the counter unless the build is a development one.
    void start() override;
    void lateUpdate() override;
    // Adds one free boost (stored as any other).
    void onClick();

    Ref<BoostModel> boostModel;
    Ref<UiText> text;
};

}  // namespace zv
