/*
 * Loads an image widget and paints it as a shape or texture, whole or in part, with an optional
 * outline. paint works in canvas units: it takes the rect from the frame, may shrink it to the
 * picture's proportions, and then hands the fill and the outline to the painter, which does the
 * drawing.
 */
#include "platform/ui/UiImage.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/render/RenderTarget.h"

namespace zv {

ZV_REGISTER_COMPONENT(UiImage)

void UiImage::load(FieldReader& r) {
    loadGraphic(r);
    r.readEnum("shape", shape,
               {{"rect", UiShape::Rect}, {"roundedRect", UiShape::RoundedRect}, {"circle", UiShape::Circle}});
    r.read("cornerRadius", cornerRadius);
    r.read("image", image);
    r.read("preserveAspect", preserveAspect);
    r.readEnum("fillMethod", fillMethod,
               {{"none", FillMethod::None}, {"horizontal", FillMethod::Horizontal}, {"vertical", FillMethod::Vertical},
                {"radial360", FillMethod::Radial360}});
    float amount = fillAmount;
    r.read("fillAmount", amount);
    // Read into a local first, so a value out of range leaves fillAmount as it was.
    if (amount >= 0 && amount <= 1) fillAmount = amount;
    else r.error("fillAmount", "a number from 0 to 1");
    r.readEnum("fillOrigin", fillOrigin,
               {{"left", FillOrigin::Left}, {"right", FillOrigin::Right}, {"top", FillOrigin::Top},
                {"bottom", FillOrigin::Bottom}});
    r.read("fillClockwise", fillClockwise);
    r.read("outlineWidth", outlineWidth);
    r.read("outlineColor", outlineColor);
}

void UiImage::paint(UiPainter& painter, const UiFrame& frame) {
    Gui::Rect r = frame.rect();
    if (r.w <= 0 || r.h <= 0) return;
    const Texture* texture = nullptr;
    if (!image.empty())
        if (RenderTarget* t = Gui::target()) {
            texture = t->image(image);
            if (!texture) return;  // cannot be read (logged once): a gap rather than a box in its place
        }
    // Takes the largest centred rect with the texture's proportions: a square picture in a 200 by
    // 100 rect becomes 100 by 100, moved right by 50. The fill and the outline below both follow
    // the smaller rect.
    if (texture && preserveAspect && texture->width > 0 && texture->height > 0) {
        float aspect = static_cast<float>(texture->width) / texture->height;
        float w = std::min(r.w, r.h * aspect), h = w / aspect;
        r = {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
    }
    // The rect is already scaled to the canvas, so the authored radius must be scaled too.
    float radius = cornerRadius * std::abs(frame.scale.y);
    const Gui::Rect uv{0, 0, 1, 1};
    // The field is public and can be set directly to a value outside 0 to 1.
    float amount = clamp01(fillAmount);
    switch (fillMethod) {
        case FillMethod::None: painter.fill(shape, r, radius, color, texture, uv); break;
        case FillMethod::Horizontal: {
            float w = r.w * amount;
            bool fromRight = fillOrigin == FillOrigin::Right;
            // The shape keeps its full rect and only the visible part narrows, so the picture is
            // cut rather than squeezed. At 0.25 of width 200 the part is 50 wide, starting at x,
            // or at x + 150 from the right.
            painter.fillPart(shape, r, radius, color, texture, uv, {fromRight ? r.x + r.w - w : r.x, r.y, w, r.h});
            break;
        }
        case FillMethod::Vertical: {
            float h = r.h * amount;
            bool fromTop = fillOrigin == FillOrigin::Top;
            // With y pointing down, filling from the bottom means starting r.h - h below the top
            // edge.
            painter.fillPart(shape, r, radius, color, texture, uv, {r.x, fromTop ? r.y : r.y + r.h - h, r.w, h});
            break;
        }
        case FillMethod::Radial360: {
            // Angles are in degrees with 0 at the right and 90 at the bottom; Default and Top both
            // end at -90.
            float origin = fillOrigin == FillOrigin::Right    ? 0.0f
                           : fillOrigin == FillOrigin::Bottom ? 90.0f
                           : fillOrigin == FillOrigin::Left   ? 180.0f
                                                              : -90.0f;
            painter.fillRadial(shape, r, radius, color, texture, uv, amount, origin, fillClockwise);
            break;
        }
    }
    // Painted after the fill and around the whole rect, so a partly filled bar still shows its
    // full frame.
    if (outlineWidth > 0) painter.outline(shape, r, radius, outlineWidth * std::abs(frame.scale.y), outlineColor);
}

}  // namespace zv
