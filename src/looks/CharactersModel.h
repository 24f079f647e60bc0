#pragma once
// The characters the square can be: "selected_character" and "unlocked_characters" (Prefs). A stored
// choice of a character another store edition sells (galaxyAppsExclusive) is not honoured here.

#include "looks/CharacterData.h"
#include "looks/VisualCustomizationModel.h"

namespace zv {

class CharactersModel : public VisualCustomizationModel<CharacterData> {
    ZV_COMPONENT(CharactersModel)
public:
    using CharacterData = zv::CharacterData;

protected:
    const char* catalogueSection() const override { return "characters"; }
    void registerService() override;
    int32_t loadStoredItemId() override;
    bool honoursStoredChoice(const CharacterData& item) const override;
    void saveCurrentItemId(int32_t id) override;
    std::vector<int32_t> loadUnlockedItemsId() override;
    void saveUnlockedItemsId(const std::vector<int32_t>& ids) override;
};

}  // namespace zv
