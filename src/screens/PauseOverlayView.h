#pragma once
// The pause overlay: a dimmed screen with "paused" and how to go on, shown while the run is paused and
// not over. It takes the press that resumes the run (the run controller resumes on it), so nothing
// under it gets that press.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zv {

class PauseOverlayView : public Component {
    ZV_COMPONENT(PauseOverlayView)
public:
    // Fields: overlay (the object shown while paused, inactive in the scene; below this object's UiCanvas).
    void load(FieldReader& r) override;
    // After the frame's updates, so the overlay drawn is the state the run is left in.
    void lateUpdate() override;

    bool isShown() const;

    ObjectHandle overlay;
};

}  // namespace zv
