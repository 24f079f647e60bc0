#pragma once
// A filled shape (rect, rounded rect, circle) in a colour, or a PNG tinted by it, over its rect; it can
// show only part of itself (fill amount: bars, radial timers) and an outline.

#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiPainter.h"

#include <cstdint>
#include <string>

namespace zv {

class UiImage : public UiGraphic {
    ZV_COMPONENT(UiImage)
public:
    enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };
    // Where the fill starts: horizontal Left (default) or Right, vertical Bottom (default) or Top,
    // radial Top (default), Right, Bottom or Left. Default picks the method's default.
    enum class FillOrigin : uint8_t { Default, Left, Right, Top, Bottom };

    UiShape shape = UiShape::Rect;
    float cornerRadius = 0;  // RoundedRect
    // A PNG under assets/ ("textures/coin.png"); empty: the shape in its colour.
    std::string image;
    bool preserveAspect = false;  // fit the picture inside the rect instead of stretching it
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;  // 0..1
    FillOrigin fillOrigin = FillOrigin::Default;
    bool fillClockwise = true;
    float outlineWidth = 0;
    Color outlineColor = Color::black();

    // Fields: color, raycastTarget, shape ("rect", "roundedRect", "circle"), cornerRadius, image,
    // preserveAspect, fillMethod ("none", "horizontal", "vertical", "radial360"), fillAmount, fillOrigin
    // ("left", "right", "top", "bottom"), fillClockwise, outlineWidth, outlineColor.
    void load(FieldReader& r) override;
    void paint(UiPainter& painter, const UiFrame& frame) override;

    void setFillAmount(float amount) { fillAmount = clamp01(amount); }
};

}  // namespace zv
