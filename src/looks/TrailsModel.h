/*
 * Declares the trails' version of the shared catalogue: it supplies the section name and the
 * storage hooks, while the base class does the loading, unlocking and choosing and calls these
 * overrides when it needs them.
 */
#pragma once
// The trails the square can leave: "selected_trail" and "unlocked_trails" (Prefs).

#include "looks/TrailData.h"
#include "looks/VisualCustomizationModel.h"

namespace zv {

class TrailsModel : public VisualCustomizationModel<TrailData> {
    ZV_COMPONENT(TrailsModel)
public:
    using TrailData = zv::TrailData;

protected:
    const char* catalogueSection() const override { return "trails"; }
    void registerService() override;
    int32_t loadStoredItemId() override;
    void saveCurrentItemId(int32_t id) override;
    std::vector<int32_t> loadUnlockedItemsId() override;
    void saveUnlockedItemsId(const std::vector<int32_t>& ids) override;
};

}  // namespace zv
