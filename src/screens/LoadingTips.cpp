/*
 * Picks one tip key as the object starts and sets it on the UiText beside it; load fills the list
 * and awake finds the text, so both must have run before start.
 */
#include "screens/LoadingTips.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiText.h"

namespace zv {

ZV_REGISTER_COMPONENT(LoadingTips)

void LoadingTips::load(FieldReader& r) {
    r.read("tips", tips);
    if (tips.empty()) r.error("tips", "a list of at least one localisation key");
}

void LoadingTips::awake() {
    text_ = gameObject().getComponent<UiText>();
    if (!text_) Log::warn("LoadingTips on '{}' has no UiText beside it; no tip is shown", gameObject().name());
}

void LoadingTips::start() {
    if (tips.empty()) return;
    // With three tips the index must be 0, 1 or 2; an empty list never gets here.
    shown_ = tips[static_cast<size_t>(EffectsRandom::range(0, static_cast<int>(tips.size())))];
    if (UiText* t = text_.get()) t->setKey(shown_);
}

}  // namespace zv
