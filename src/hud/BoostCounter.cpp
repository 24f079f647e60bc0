/*
 * Links a UiButton click to BoostModel and copies the model's count into the text in lateUpdate(),
 * with start() switching the object off outside development builds.
 */
#include "hud/BoostCounter.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "run/RunContext.h"
#include "skills/BoostModel.h"

#include <string>

namespace zv {

ZV_REGISTER_COMPONENT(BoostCounter)

void BoostCounter::load(FieldReader& r) {
    r.readComponent("boostModel", boostModel);
    r.readComponent("text", text);
}

void BoostCounter::awake() {
    if (auto* b = gameObject().getComponent<UiButton>()) b->onClick = [this] { onClick(); };
}

void BoostCounter::start() {
    RunContext* run = findService<RunContext>();
    // Without a run the build counts as a player's, so the counter is hidden.
    gameObject().setActive(run && run->isDevBuild());
}

void BoostCounter::onClick() {
    if (BoostModel* model = boostModel.get()) model->addBoost(1);
}

void BoostCounter::lateUpdate() {
    BoostModel* model = boostModel.get();
    UiText* t = text.get();
    // Read from the model each time, so boosts spent elsewhere show as well.
    if (model && t) t->setText(std::to_string(model->getBoostCount()));
}

}  // namespace zv
