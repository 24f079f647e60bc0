#include "skills/ShieldModel.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/Scene.h"
#include "progress/Prefs.h"

#include <algorithm>

namespace zv {

ZV_REGISTER_COMPONENT(ShieldModel)
ZV_REGISTER_COMPONENT(BoostModel)

void ShieldModel::load(FieldReader& r) { r.read("shieldCost", shieldCost); }

int32_t ShieldModel::getShieldCount() {
    if (!shieldCount) shieldCount = std::max(0, Prefs::loadShieldCount());
    return *shieldCount;
}

void ShieldModel::addShield(int32_t amount) {
    shieldCount = std::max(0, getShieldCount() + amount);
    Prefs::saveShieldCount(*shieldCount);
}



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
    boostCount = std::max(0, getBoostCount() + amount);
    Prefs::saveBoostCount(*boostCount);
}

}  // namespace zv
