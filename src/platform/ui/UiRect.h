#pragma once
// The rectangle of an interface object, laid out by anchors inside its parent's rect, as a Unity
// RectTransform does but with the canvas's axes: origin top-left, y down. So anchor (0, 0) is the
// parent's top-left corner, (1, 1) its bottom-right, and a positive anchoredPosition.y moves down.
//
//   anchor points   = parent rect at anchorMin and at anchorMax
//   size            = (anchorMax point - anchorMin point) + sizeDelta
//   pivot point     = anchorMin point + (anchorMax point - anchorMin point) * pivot + anchoredPosition
//   rect            = the size placed so that its pivot (0..1 of itself) sits on the pivot point
//
// The parent rect is that of the nearest parent object with a UiRect, or the whole canvas (1920 units
// high, as wide as the playfield's aspect makes it) when there is none or a UiCanvas comes first. The
// object's transform localScale scales the rect and everything under it about the pivot; the
// transform's position and rotation are not used.

#include "platform/scene/Component.h"
#include "platform/render/Gui.h"
#include "platform/core/Math.h"
#include "platform/ui/UiFrame.h"

#include <string>
#include <string_view>

namespace zv {

class Scene;

class UiRect : public Component {
    ZV_COMPONENT(UiRect)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};
    // The name tests and the headless report know this element by ("resume", "exit_yes"); empty for the
    // unnamed ones.
    std::string uiName;

    // Fields: uiName, stretch (true: anchors 0..1, no offsets), anchor (both anchors), anchorMin, anchorMax, pivot,
    // anchoredPosition, sizeDelta, offsetMin, offsetMax.
    void load(FieldReader& r) override;

    // The distance from the anchorMin point to the rect's top-left corner, and from the anchorMax point
    // to its bottom-right corner.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    // Places the corners at these offsets from the anchor points (keeps the pivot).
    void setOffsets(Vec2 min, Vec2 max);
    // Fills the parent rect, inset by the given margins (left, top, right, bottom).
    void stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);

    // This rect laid out in the parent's frame.
    UiFrame layoutIn(const UiFrame& parent) const;
    // The frame and the on-canvas rect as of now, through the parents (scroll offsets included).
    UiFrame frame() const;
    Gui::Rect rect() const { return frame().rect(); }

    // The whole canvas: 1920 high and as wide as the playfield's aspect.
    static UiFrame canvasFrame();
    // The frame the children of object lay out in (its UiRect's, moved by its scroll view, or the canvas).
    static UiFrame contentFrameOf(const GameObject& object);
    // The element of scene named uiName, preferring one active in the hierarchy; nullptr when none.
    // Walks every live object: for the occasional look-up (a badge finding its button), not per frame.
    static UiRect* findByName(const Scene& scene, std::string_view uiName);
};

}  // namespace zv
