/*
 * Reads the stored count on first use, then answers from memory and saves each change.
 */
#include "skills/ShieldModel.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "progress/Prefs.h"

#include <algorithm>

namespace zv {

ZV_REGISTER_COMPONENT(ShieldModel)

void ShieldModel::load(FieldReader& r) { r.read("shieldCost", shieldCost); }

int32_t ShieldModel::getShieldCount() {
    if (!shieldCount) shieldCount = std::max(0, Prefs::loadShieldCount());
    return *shieldCount;
}

void ShieldModel::addShield(int32_t amount) {
    // getShieldCount() loads the stock first, so an early addition builds on it instead of
    // replacing it.
    shieldCount = std::max(0, getShieldCount() + amount);
    Prefs::saveShieldCount(*shieldCount);
}

}  // namespace zv
