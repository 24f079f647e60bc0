/*
 * Ties the shared strip to the scene's CharactersModel, which is looked up on each call rather
 * than kept. Without a model the catalogue is null and the sprite name empty, and an unlock is
 * reported only if the analytics service exists.
 */
#include "customize/CharacterList.h"

#include "analytics/AnalyticsManager.h"
#include "looks/CharactersModel.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/App.h"

namespace zv {

ZV_REGISTER_COMPONENT(CharacterList)

CharactersModel* CharacterList::model() { return findService<CharactersModel>(); }

VisualCustomizationModelInterface* CharacterList::catalogue() { return model(); }

std::string CharacterList::currentSprite() {
    CharactersModel* m = model();
    const auto* item = m ? m->getCurrentItem() : nullptr;
    return item ? item->getSprite() : std::string();
}

void CharacterList::sendUnlockEvent() {
    if (auto* analytics = App::services().find<AnalyticsManager>()) analytics->handleUnlockCharacter();
}

}  // namespace zv
