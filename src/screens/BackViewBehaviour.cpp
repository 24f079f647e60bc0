/*
 * Adds this screen to the PopupRegistry service or takes it out; without a registry both calls do
 * nothing.
 */
#include "screens/BackViewBehaviour.h"

#include "platform/scene/Services.h"
#include "screens/PopupRegistry.h"

namespace zv {

void BackViewBehaviour::registerView() {
    if (auto* registry = findService<PopupRegistry>()) registry->registerView(*this);
}

void BackViewBehaviour::unregisterView() {
    if (auto* registry = findService<PopupRegistry>()) registry->unregisterView(*this);
}

}  // namespace zv
