/*
 * Keeps the boost count in memory once it is first asked for, and writes it back to Prefs at each
 * change.
 */
#include "skills/BoostModel.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/Scene.h"
#include "progress/Prefs.h"

#include <algorithm>

namespace zv {

ZV_REGISTER_COMPONENT(BoostModel)

void BoostModel::load(FieldReader& r) {
    r.read("boostCost", boostCost);
    r.read("initialBoosts", initialBoosts);
}

void BoostModel::awake() { gameObject().scene().addService(*this); }

int32_t BoostModel::getBoostCount() {
    if (!boostCount) boostCount = std::max(0, Prefs::loadBoostCount(initialBoosts));
    return *boostCount;
}

void BoostModel::addBoost(int32_t amount) {
    // Removing more than is owned stops at 0: 2 owned and -5 added stores 0.
    boostCount = std::max(0, getBoostCount() + amount);
    Prefs::saveBoostCount(*boostCount);
}

}  // namespace zv
