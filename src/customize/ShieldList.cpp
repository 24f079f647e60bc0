/*
 * Binds the shared strip code to the scene's shield catalogue, which is looked up anew on each
 * call rather than kept.
 */
#include "customize/ShieldList.h"

#include "analytics/AnalyticsManager.h"
#include "looks/ShieldVisualModel.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/App.h"

namespace zv {

ZV_REGISTER_COMPONENT(ShieldList)

ShieldVisualModel* ShieldList::model() { return findService<ShieldVisualModel>(); }

VisualCustomizationModelInterface* ShieldList::catalogue() { return model(); }

// A missing catalogue and a missing current item both give an empty string, so callers need no
// null check.
std::string ShieldList::currentSprite() {
    ShieldVisualModel* m = model();
    const auto* item = m ? m->getCurrentItem() : nullptr;
    return item ? item->getSprite() : std::string();
}

void ShieldList::sendUnlockEvent() {
    if (auto* analytics = App::services().find<AnalyticsManager>()) analytics->handleUnlockShield();
}

}  // namespace zv
