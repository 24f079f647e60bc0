/*
 * Wraps a stored count in an optional that is filled on demand; queries and removal all go through
 * getShieldCount() and addShield().
 */
#pragma once
// Helmets in stock (stored under "shield_count").

#include "platform/scene/Component.h"

#include <cstdint>
#include <optional>

namespace zv {

class ShieldModel : public Component {
    ZV_COMPONENT(ShieldModel)
public:
    void load(FieldReader& r) override;
    int32_t getShieldCount();
    bool haveShields() { return getShieldCount() > 0; }
    void addShield(int32_t amount);
    void removeShield(int32_t amount) { addShield(-amount); }
    int32_t getShieldCost() const { return shieldCost; }

    // Empty until first asked for; once set, storage is not read again.
    std::optional<int32_t> shieldCount;
    int32_t shieldCost = 50;
};

}  // namespace zv
