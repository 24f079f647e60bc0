#pragma once
// The backpack's slots on the HUD canvas. Each child of this object is a slot, the first child slot 1:
// a UiRect with its background and, below it, a UiText. The slots the run's backpack has are shown,
// each with its item's letter or, when empty, its number; Hand asks here where a slot lies.

#include "platform/scene/Component.h"
#include "platform/render/Gui.h"

#include <cstdint>

namespace zv {

class BackpackView : public Component {
    ZV_COMPONENT(BackpackView)
public:
    void lateUpdate() override;

    // Slot's rect on the canvas, laid out as now (nothing when this view has no such slot).
    Gui::Rect slotRect(int32_t slot) const;

private:
    GameObject* slotObject(int32_t slot) const;
};

}  // namespace zv
