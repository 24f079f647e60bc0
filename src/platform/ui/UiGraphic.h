#pragma once
// Base of the widgets that draw (UiImage, UiText): a colour, and whether the rect takes the pointer.
// Their UiCanvas calls paint in hierarchy order; they draw nothing by themselves.

#include "platform/scene/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/UiFrame.h"

namespace zv {

class UiPainter;

class UiGraphic : public Component {
public:
    Color color = Color::white();
    // True: a press on its rect stops here (and goes to the button it belongs to, if any).
    bool raycastTarget = true;

    void start() override;
    // Adds this frame's geometry for the rect frame gives; the painter clips and tints.
    virtual void paint(UiPainter& painter, const UiFrame& frame) = 0;

protected:
    // Reads "color" and "raycastTarget"; subclasses call it from load().
    void loadGraphic(FieldReader& r);
};

}  // namespace zv
