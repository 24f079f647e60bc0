/*
 * Keeps the open pop-ups in a vector whose back is the top of the stack, beside one slot for the
 * full screen. Entries are handles, and dead ones are dropped before the top is read or the stack
 * counted.
 */
#include "screens/PopupRegistry.h"

#include "platform/scene/GameObject.h"
#include "screens/BackViewBehaviour.h"
#include "screens/Popup.h"

#include <algorithm>

namespace zv {

void PopupRegistry::prune() {
    std::erase_if(popups_, [](const Ref<Popup>& p) { return !p.isValid(); });
}

void PopupRegistry::registerPopup(Popup& popup) {
    prune();
    // Erasing first keeps one entry per pop-up: with A, B stacked, registering A again gives B, A.
    std::erase_if(popups_, [&](const Ref<Popup>& p) { return p.get() == &popup; });
    popups_.emplace_back(&popup);
}

void PopupRegistry::unregisterPopup(const Popup& popup) {
    std::erase_if(popups_, [&](const Ref<Popup>& p) { return !p.isValid() || p.get() == &popup; });
}

Popup* PopupRegistry::currentPopup() {
    prune();
    return popups_.empty() ? nullptr : popups_.back().get();
}

size_t PopupRegistry::popupCount() {
    prune();
    return popups_.size();
}

void PopupRegistry::registerView(BackViewBehaviour& view) { backView_ = Ref<BackViewBehaviour>(&view); }

void PopupRegistry::unregisterView(const BackViewBehaviour& view) {
    // A view that leaves late must not clear the registration of the one that replaced it.
    if (backView_.get() == &view) backView_.reset();
}

BackViewBehaviour* PopupRegistry::currentBackView() { return backView_.get(); }

}  // namespace zv
