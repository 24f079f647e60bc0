/*
 * Binds the shared catalogue logic to the trails: the scene registration under this concrete type,
 * and the Prefs entries for the choice and the unlocked list. With nothing stored, the choice read
 * back is defaultItemId.
 */
#include "looks/TrailsModel.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "progress/Prefs.h"

namespace zv {

ZV_REGISTER_COMPONENT(TrailsModel)

void TrailsModel::registerService() { gameObject().scene().addService(*this); }
int32_t TrailsModel::loadStoredItemId() { return Prefs::loadSelectedTrailId(defaultItemId); }
void TrailsModel::saveCurrentItemId(int32_t id) { Prefs::saveSelectedTrailId(id); }
std::vector<int32_t> TrailsModel::loadUnlockedItemsId() { return Prefs::loadUnlockedTrailsId(); }
void TrailsModel::saveUnlockedItemsId(const std::vector<int32_t>& ids) { Prefs::saveUnlockedTrailsId(ids); }

}  // namespace zv
