/*
 * Connects the shared customisation model to the scene and to the stored helmet choices. Each
 * override only forwards, either to the scene's services or to the shield entries in Prefs, so the
 * selection logic stays in the base class.
 */
#include "looks/ShieldVisualModel.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "progress/Prefs.h"

namespace zv {

ZV_REGISTER_COMPONENT(ShieldVisualModel)

void ShieldVisualModel::registerService() { gameObject().scene().addService(*this); }
int32_t ShieldVisualModel::loadStoredItemId() { return Prefs::loadSelectedShieldId(defaultItemId); }
void ShieldVisualModel::saveCurrentItemId(int32_t id) { Prefs::saveSelectedShieldId(id); }
std::vector<int32_t> ShieldVisualModel::loadUnlockedItemsId() { return Prefs::loadUnlockedShieldsId(); }
void ShieldVisualModel::saveUnlockedItemsId(const std::vector<int32_t>& ids) { Prefs::saveUnlockedShieldsId(ids); }

}  // namespace zv
