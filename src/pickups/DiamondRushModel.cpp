/*
 * Keeps the diamond rush's timer, registered as a scene service so that other code can start the
 * effect and ask whether it runs.
 */
#include "pickups/DiamondRushModel.h"

#include "pickups/EffectTimer.h"
#include "skills/SkillsModel.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace zv {

ZV_REGISTER_COMPONENT(DiamondRushModel)

using effectTimer::countDown;
using effectTimer::durationOf;

void DiamondRushModel::awake() { gameObject().scene().addService(*this); }
void DiamondRushModel::startEffect() { timer = std::max(0.0f, durationOf(&SkillsModel::getDiamondRushDuration)); }
void DiamondRushModel::update() {
    if (timer <= 0) return;
    // The duration is read again here, so a shorter one cuts the running timer.
    timer = countDown(timer, durationOf(&SkillsModel::getDiamondRushDuration));
}

}  // namespace zv
