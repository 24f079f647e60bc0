/*
 * Binds the shared strip code to the scene's trail catalogue, which is looked up anew on each call
 * rather than kept.
 */
#include "customize/TrailList.h"

#include "analytics/AnalyticsManager.h"
#include "looks/TrailsModel.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/App.h"

namespace zv {

ZV_REGISTER_COMPONENT(TrailList)

TrailsModel* TrailList::model() { return findService<TrailsModel>(); }

VisualCustomizationModelInterface* TrailList::catalogue() { return model(); }

// With no catalogue in the scene, or no current item in it, the result is an empty string rather
// than a failure.
std::string TrailList::currentSprite() {
    TrailsModel* m = model();
    const auto* item = m ? m->getCurrentItem() : nullptr;
    return item ? item->getSprite() : std::string();
}

void TrailList::sendUnlockEvent() {
    if (auto* analytics = App::services().find<AnalyticsManager>()) analytics->handleUnlockTrail();
}

}  // namespace zv
