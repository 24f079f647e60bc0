#pragma once
// Free boosts owned (stored under "boost_count") and the diamond price of one more.

#include "platform/scene/Component.h"

#include <cstdint>
#include <optional>

namespace zv {

class BoostModel : public Component {
    ZV_COMPONENT(BoostModel)
public:
    void load(FieldReader& r) override;
    void awake() override;

    int32_t getBoostCount();
    void addBoost(int32_t amount);
    void removeBoost(int32_t amount) { addBoost(-amount); }
    bool haveBoosts() { return getBoostCount() > 0; }
    int32_t getBoostCost() const { return boostCost; }

    std::optional<int32_t> boostCount;
    int32_t boostCost = 50;
    int32_t initialBoosts = 3;
};

}  // namespace zv
