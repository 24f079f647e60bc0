#pragma once
// Which pop-up and which full screen answer the back key. Pop-ups stack: the settings over the pause,
// the control-method chooser over the settings, the cloud choice over the results. The newest one
// answers; when it goes, the one below answers again. One full screen at a time (the skills, the
// missions, the customise screen) answers when no pop-up is open.
//
// Kept by the run controller and registered as a scene service; pop-ups and screens find it there, and
// without a run controller (a scene of its own, a test) they register nowhere.

#include "platform/scene/Handle.h"

#include <cstddef>
#include <vector>

namespace zv {

class BackViewBehaviour;
class Popup;

class PopupRegistry {
public:
    // popup is on top (a pop-up already in the stack moves to the top).
    void registerPopup(Popup& popup);
    // popup leaves the stack, wherever it is; the one below the top answers again.
    void unregisterPopup(const Popup& popup);
    // The pop-up that answers the back key, or nullptr.
    Popup* currentPopup();
    // How many pop-ups are open (removed objects are not counted).
    size_t popupCount();

    void registerView(BackViewBehaviour& view);
    // Clears the registration when view is the registered one.
    void unregisterView(const BackViewBehaviour& view);
    BackViewBehaviour* currentBackView();

private:
    void prune();

    std::vector<Ref<Popup>> popups_;
    Ref<BackViewBehaviour> backView_;
};

}  // namespace zv
