/*
 * Keeps the diamond balance and a shown number that follows it. The balance is loaded on first
 * use, and both addDiamonds and removeDiamonds go through setDiamonds, which stores the new value
 * at once, while update moves only displayDiamonds.
 */
#include "progress/DiamondsModel.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "progress/Prefs.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace zv {

ZV_REGISTER_COMPONENT(DiamondsModel)


void DiamondsModel::awake() { gameObject().scene().addService(*this); }

int32_t DiamondsModel::diamonds() {
    if (!diamonds_) {
        // A stored balance below 0 can only come from a damaged store: the wallet never shows debt.
        diamonds_ = std::max(0, Prefs::loadDiamonds());
        displayDiamonds = static_cast<float>(*diamonds_);
    }
    return *diamonds_;
}

void DiamondsModel::setDiamonds(int32_t value) {
    // Loads the old balance first, so the display starts from it and counts to the new one.
    diamonds();
    diamonds_ = value;
    Prefs::saveDiamonds(value);
}

void DiamondsModel::addDiamonds(int32_t amount) {
    // Summed in 64 bits: 2147483647 + 1 would overflow int32_t, and here it is clamped back to
    // 2147483647.
    int64_t sum = static_cast<int64_t>(diamonds()) + amount;
    sum = std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max());
    setDiamonds(static_cast<int32_t>(sum));
}

void DiamondsModel::removeDiamonds(int32_t amount) {
    int64_t left = static_cast<int64_t>(diamonds()) - amount;
    setDiamonds(static_cast<int32_t>(std::clamp<int64_t>(left, 0, std::numeric_limits<int32_t>::max())));
}

std::string DiamondsModel::getDisplayDiamonds() {
    diamonds();  // the first read sets the display to the stored balance
    return std::to_string(static_cast<long long>(std::nearbyint(displayDiamonds)));
}

void DiamondsModel::update() {
    float target = static_cast<float>(diamonds());
    float d = target - displayDiamonds;
    if (d == 0) return;
    float step = 1000.0f * Time::deltaTime();
    // Landing exactly on the target stops overshoot: at 0.016 s the step is 16, so a gap of 10
    // closes at once.
    if (std::abs(d) <= step) displayDiamonds = target;
    else displayDiamonds += d > 0 ? step : -step;
}

}  // namespace zv
