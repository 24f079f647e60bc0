/*
 * Specialises the shared customisation model for ShieldData by supplying its catalogue section and
 * its storage.
 */
#pragma once
// The helmet looks: "selected_shield" and "unlocked_shields" (Prefs).

#include "looks/ShieldData.h"
#include "looks/VisualCustomizationModel.h"

namespace zv {

// honoursStoredChoice is not overridden here, as it is for the characters, so the base's answer
// applies to a stored helmet.
class ShieldVisualModel : public VisualCustomizationModel<ShieldData> {
    ZV_COMPONENT(ShieldVisualModel)
public:
    using ShieldData = zv::ShieldData;

protected:
    const char* catalogueSection() const override { return "shields"; }
    void registerService() override;
    int32_t loadStoredItemId() override;
    void saveCurrentItemId(int32_t id) override;
    std::vector<int32_t> loadUnlockedItemsId() override;
    void saveUnlockedItemsId(const std::vector<int32_t>& ids) override;
};

}  // namespace zv
