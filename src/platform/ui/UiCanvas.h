#pragma once
// The root of a screen-space interface. Every frame it draws the widgets on its object and below, in
// hierarchy order (a parent before its children, earlier siblings before later ones, so later ones are
// on top), and records what takes the pointer for UiSystem. Its rect is the whole canvas.
//
// sortingOrder is the Gui order it draws at: canvases with a higher one draw over it and take the
// pointer before it (pop-ups); with equal orders, the one drawn later is on top. Immediate Gui calls at
// a higher order also draw over it. A UiCanvas below another one is a root of its own.
//
// Widgets outside any UiCanvas are neither drawn nor given input (they log a warning once).

#include "platform/scene/Component.h"
#include "platform/render/Gui.h"
#include "platform/core/Math.h"
#include "platform/ui/UiFrame.h"

#include <string>

namespace zv {

class GameObject;
class UiButton;
class UiScrollView;

class UiCanvas : public Component {
    ZV_COMPONENT(UiCanvas)
public:
    UiCanvas();
    ~UiCanvas() override;

    int sortingOrder = 0;
    // The screen or pop-up this canvas shows ("pause", "main_menu"), as tests and the report name it.
    std::string screen;
    // The arrow keys (and the d-pad) move the focus to the nearest button in their direction instead of
    // along the reading order: for a grid or a strip of tiles. Tab keeps the reading order.
    bool spatialFocus = false;

    // Fields: sortingOrder, screen, spatialFocus.
    void load(FieldReader& r) override;
    void update() override;
    void onGUI() override;

    // Logs once that c's object has no UiCanvas above it (and so is never drawn).
    static void warnIfOutside(const Component& c);

private:
    struct Context {
        Color tint;  // state tints of the buttons above, and the groups' alpha
        bool interactable = true;
        bool blocks = true;
        Gui::Rect clip;
        UiButton* button = nullptr;
        UiScrollView* scroll = nullptr;
    };
    // Draws o and below; false when o was skipped. laidOut gets o's rect in its parent's content space.
    bool visit(GameObject& o, const UiFrame& parent, const Context& outer, bool root, Gui::Rect& laidOut);
};

}  // namespace zv
