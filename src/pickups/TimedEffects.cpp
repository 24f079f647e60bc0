/*
 * Runs the timers of the magnet and the diamond rush, each a scene service that other code can
 * start and ask. A start sets the timer from the skills, and update lowers it frame by frame until
 * it reaches zero; the magnet also tells the square at both ends.
 */
#include "pickups/TimedEffects.h"

#include "skills/SkillsModel.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "square/SquareController.h"

#include <algorithm>

namespace zv {

ZV_REGISTER_COMPONENT(MagnetModel)
ZV_REGISTER_COMPONENT(DiamondRushModel)


namespace {
// A timer counts down within [0, duration]; a duration that shrank mid-run (a power-up ending) can
// only shorten it, and a non-positive one ends it.
float countDown(float timer, float duration) {
    // A timer of 5 with a duration cut to 3 drops to 3 at once. The inner max keeps the upper
    // bound from falling below the lower, which std::clamp requires.
    return std::clamp(timer - Time::deltaTime(), 0.0f, std::max(0.0f, duration));
}
float durationOf(float (SkillsModel::*getter)()) {
    SkillsModel* skillsModel = findService<SkillsModel>();
    // No skills model means zero, so the effect does not start, or ends.
    return skillsModel ? (skillsModel->*getter)() : 0.0f;
}
}  // namespace

void MagnetModel::load(FieldReader& r) { r.readComponent("squareController", squareController); }
void MagnetModel::awake() { gameObject().scene().addService(*this); }

void MagnetModel::startMagnet() {
    timer = std::max(0.0f, durationOf(&SkillsModel::getMagnetDuration));
    if (timer > 0)
        if (SquareController* sq = squareController.get()) sq->startMagnet();
}

void MagnetModel::update() {
    if (timer <= 0) return;
    timer = countDown(timer, durationOf(&SkillsModel::getMagnetDuration));
    // Sent once, since the next update returns early.
    if (timer <= 0)
        if (SquareController* sq = squareController.get()) sq->endMagnet();
}

void DiamondRushModel::awake() { gameObject().scene().addService(*this); }
void DiamondRushModel::startEffect() { timer = std::max(0.0f, durationOf(&SkillsModel::getDiamondRushDuration)); }
void DiamondRushModel::update() {
    if (timer <= 0) return;
    timer = countDown(timer, durationOf(&SkillsModel::getDiamondRushDuration));
}

}  // namespace zv
