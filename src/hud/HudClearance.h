#pragma once
// Keeps a label in the world (a line's number, the best-score label, a checkpoint's time) from sliding
// under the HUD's band at the top of the screen: the drawables on its object and below fade out as it
// nears the band and are gone before any of its texts reaches it. The band runs from the top of the
// screen to the lowest edge of the HUD elements anchored to the top edge (the score, the diamond
// counter, the pause button).
//
// The fade is the drawables' opacity, so whoever owns their colours goes on setting them. It is worked
// out after the camera has moved for the frame (lateUpdate), and once on creation.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <vector>

namespace zv {

class Drawable;
class TextRenderer;
class UiCanvas;

class HudClearance : public Component {
    ZV_COMPONENT(HudClearance)
public:
    // Fields: hud (the HUD's UiCanvas, by path), fadeDistance.
    void load(FieldReader& r) override;
    void awake() override;
    void lateUpdate() override;

    Ref<UiCanvas> hud;
    // Canvas units (1920 high) above the band's edge over which the label fades from whole to gone.
    float fadeDistance = 150.0f;

private:
    void apply();
    // The highest point of the label's texts on the canvas as the main camera shows them now; false when
    // there is no camera or no text with a size.
    bool labelTop(float& top) const;

    // Found once: the bottom of the band (canvas units, y down; the HUD's layout does not move, and
    // a score that pops must not shake the labels), the label's texts and everything it draws.
    bool found_ = false;
    float bandBottom_ = 0;
    std::vector<Ref<TextRenderer>> texts_;
    std::vector<Ref<Drawable>> drawables_;
};

}  // namespace zv
