#include "looks/CharactersModel.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "progress/Prefs.h"

namespace zv {

ZV_REGISTER_COMPONENT(CharactersModel)

void CharactersModel::registerService() { gameObject().scene().addService(*this); }
int32_t CharactersModel::loadStoredItemId() { return Prefs::loadSelectedCharacterId(defaultItemId); }
// Another edition's character is its players'; a copy of their store brought here wears the default.
bool CharactersModel::honoursStoredChoice(const CharacterData& item) const { return !item.galaxyAppsExclusive; }
void CharactersModel::saveCurrentItemId(int32_t id) { Prefs::saveSelectedCharacterId(id); }
std::vector<int32_t> CharactersModel::loadUnlockedItemsId() { return Prefs::loadUnlockedCharacters(); }
void CharactersModel::saveUnlockedItemsId(const std::vector<int32_t>& ids) { Prefs::saveUnlockedCharacters(ids); }

}  // namespace zv
