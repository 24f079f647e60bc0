/*
 * Drives three HUD marks by polling the time their effects have left. In each lateUpdate() the
 * seconds left are compared with the previous frame's value in lastLeft_ to choose between hiding,
 * showing steadily and blinking. The chosen state is kept per type in indicators, and the mark's
 * object is switched on or off to match. Blinking only changes the alpha of the mark's UiGroup, so
 * the object stays active throughout.
 */
#include "hud/IndicatorsController.h"

#include "pickups/DiamondRushModel.h"
#include "pickups/MagnetModel.h"
#include "pickups/PickupEffects.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiGroup.h"
#include "run/RunContext.h"

#include <cmath>

namespace zv {

ZV_REGISTER_COMPONENT(IndicatorsController)

namespace {
// Both awake() and lateUpdate() walk this list, so a new IndicatorType must be added here as well
// as to the two switches.
constexpr IndicatorsController::IndicatorType TYPES[] = {
    IndicatorsController::IndicatorType::Zoom,
    IndicatorsController::IndicatorType::Magnet,
    IndicatorsController::IndicatorType::GoldRush,
};

// Does nothing when the mark is missing or has no UiGroup; such a mark still shows and hides but
// cannot blink.
void setAlpha(GameObject* o, float alpha) {
    if (auto* group = o ? o->getComponent<UiGroup>() : nullptr) group->setColor({1, 1, 1, alpha});
}
}  // namespace

void IndicatorsController::load(FieldReader& r) {
    r.readObject("cloudIndicator", cloudIndicator);
    r.readObject("magnetIndicator", magnetIndicator);
    r.readObject("diamondIndicator", diamondIndicator);
    r.read("blinkPeriod", blinkPeriod);
    // std::fmod with a period of 0 gives NaN, and the comparison in paintBlink would then fail on
    // every frame and leave the mark dim.
    if (blinkPeriod <= 0) {
        r.error("blinkPeriod", "seconds above 0");
        blinkPeriod = 0.4f;
    }
}

void IndicatorsController::awake() {
    gameObject().scene().addService(*this);
    for (IndicatorType t : TYPES) hideIndicator(t);
}

GameObject* IndicatorsController::findCurrentIndicator(IndicatorType type) const {
    switch (type) {
        case IndicatorType::Zoom: return cloudIndicator.get();
        case IndicatorType::Magnet: return magnetIndicator.get();
        case IndicatorType::GoldRush: return diamondIndicator.get();
    }
    return nullptr;
}

IndicatorsController::Status IndicatorsController::status(IndicatorType type) const {
    // A type with no entry yet counts as hidden; find is used so that asking does not add one.
    auto it = indicators.find(type);
    return it == indicators.end() ? Status::Hide : it->second;
}

void IndicatorsController::showIndicator(IndicatorType type) {
    GameObject* o = findCurrentIndicator(type);
    if (o) o->setActive(true);
    // Full alpha is restored because the last blink may have left the group at 0.25.
    setAlpha(o, 1);
    indicators[type] = Status::Show;
}

void IndicatorsController::hideIndicator(IndicatorType type) {
    if (GameObject* o = findCurrentIndicator(type)) o->setActive(false);
    indicators[type] = Status::Hide;
}

void IndicatorsController::startHideAnimation(IndicatorType type) {
    // Only the state changes here; the alpha is painted by paintBlink later in the same
    // lateUpdate().
    if (status(type) == Status::Blink) return;
    if (GameObject* o = findCurrentIndicator(type)) o->setActive(true);
    indicators[type] = Status::Blink;
}

float IndicatorsController::timeLeft(IndicatorType type) {
    switch (type) {
        case IndicatorType::Zoom: {
            auto* pickups = findService<PickupEffects>();
            return pickups ? pickups->zoomTimeLeft() : 0.0f;
        }
        case IndicatorType::Magnet: {
            auto* magnet = findService<MagnetModel>();
            return magnet ? magnet->timer : 0.0f;
        }
        case IndicatorType::GoldRush: {
            auto* rush = findService<DiamondRushModel>();
            return rush ? rush->timer : 0.0f;
        }
    }
    return 0.0f;
}

void IndicatorsController::paintBlink(IndicatorType type, float left) {
    // left counts down, so the phase falls from blinkPeriod to 0 and the upper half comes first.
    // With a period of 0.4, 1.1 seconds left gives phase 0.3 and full alpha, while 0.9 left gives
    // 0.1 and alpha 0.25.
    float phase = std::fmod(left, blinkPeriod);
    setAlpha(findCurrentIndicator(type), phase >= blinkPeriod * 0.5f ? 1.0f : 0.25f);
}

void IndicatorsController::lateUpdate() {
    RunContext* run = findService<RunContext>();
    for (IndicatorType t : TYPES) {
        // A run that is over shows none (the zoom is switched off at the death; the others may still count).
        float left = run && !run->isGameOver() ? timeLeft(t) : 0.0f;
        // The map's first lookup of a type yields 0, so an effect's first frame counts as a rise.
        float before = lastLeft_[t];
        lastLeft_[t] = left;
        if (left <= 0) {
            if (status(t) != Status::Hide) hideIndicator(t);
            continue;
        }
        // More time than last frame means the effect was started again: going from 1.2 to 10
        // seconds ends the blink. This must come before the blink check below, so that a restart
        // with under 3 seconds shows and then blinks in the same frame.
        if (status(t) == Status::Hide || left > before) showIndicator(t);
        if (left < START_BLINK_ANIMATION_TIME) startHideAnimation(t);
        if (status(t) == Status::Blink) paintBlink(t, left);
    }
}

}  // namespace zv
