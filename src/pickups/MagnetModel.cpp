/*
 * Runs the magnet's timer and tells the square when the magnet starts and ends. Starting again
 * while it runs sets the timer back to the full duration.
 */
#include "pickups/MagnetModel.h"

#include "pickups/PickupEffects.h"

#include "pickups/EffectTimer.h"
#include "skills/SkillsModel.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/Scene.h"
#include "square/SquareController.h"

#include <algorithm>

namespace zv {

ZV_REGISTER_COMPONENT(MagnetModel)

using effectTimer::countDown;
using effectTimer::durationOf;

void MagnetModel::load(FieldReader& r) { r.readComponent("squareController", squareController); }
void MagnetModel::awake() { gameObject().scene().addService(*this); }

void MagnetModel::startMagnet() {
    timer = std::max(0.0f, durationOf(&SkillsModel::getMagnetDuration));
    // With no duration the square is not told and no use is counted, since update would never send
    // the matching end.
    if (timer <= 0) return;
    if (SquareController* sq = squareController.get()) sq->startMagnet();
    // The run counts the magnets it started.
    if (auto* pickups = findService<PickupEffects>()) pickups->useMagnet();
}

void MagnetModel::update() {
    if (timer <= 0) return;
    timer = countDown(timer, durationOf(&SkillsModel::getMagnetDuration));
    // True once per run-out, as the check above returns while the timer is zero.
    if (timer <= 0)
        if (SquareController* sq = squareController.get()) sq->endMagnet();
}

}  // namespace zv
