/*
 * Draws a line of text as a textured quad, and measures its box separately for callers that need
 * its size. draw() asks the target for a texture rendered at the pixel height the text has on
 * screen, then converts that texture's size back to local units. localSize() and corners() need no
 * view or target: they scale a measurement made at one fixed font size and remember the last
 * result.
 */
#include "platform/graphics/TextRenderer.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Localisation.h"
#include "platform/scene/Material.h"
#include "platform/render/Font.h"
#include "platform/render/RenderTarget.h"

#include <SDL2/SDL_ttf.h>

namespace zv {

ZV_REGISTER_COMPONENT(TextRenderer)

void TextRenderer::load(FieldReader& r) {
    loadDrawable(r);
    r.read("text", text);
    std::string key;
    r.read("textKey", key);
    // A key wins over literal text, and its string is looked up once, here.
    if (!key.empty()) text = Localisation::get(key);
    r.read("fontSize", fontSize);
    r.readEnum("align", align, {{"left", Align::Left}, {"center", Align::Center}, {"right", Align::Right}});
    std::string materialName;
    r.read("material", materialName);
    if (!materialName.empty()) material = Materials::get(materialName);
}

Color TextRenderer::drawnColor() const {
    Color m = material ? material->color() : Color::white();
    return m * shownTint();
}

Vec2 TextRenderer::localSize() const {
    if (text.empty()) return {};
    if (text == measured_ && fontSize == measuredSize_) return measuredBox_;
    // Measured at one size and scaled: the font's proportions hardly change with its pixel size.
    constexpr int MEASURE_PX = 64;
    TTF_Font* font = Font::atSize(MEASURE_PX);
    int w = 0, h = 0;
    // A failure returns before the cache is written, so the next call tries again.
    if (!font || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return {};
    measured_ = text;
    measuredSize_ = fontSize;
    // A text 128 pixels wide at the measuring size is 1 unit wide with fontSize 0.5.
    measuredBox_ = Vec2{static_cast<float>(w), static_cast<float>(h)} * (fontSize / MEASURE_PX);
    return measuredBox_;
}

void TextRenderer::corners(Vec2 (&out)[4]) const {
    Vec2 size = localSize();
    // Laid out about the object as draw() lays out the text.
    float x0 = align == Align::Left ? 0.0f : align == Align::Center ? -size.x * 0.5f : -size.x;
    float y0 = -size.y * 0.5f;
    const Transform& t = transform();
    out[0] = t.transformPoint({x0, y0});
    out[1] = t.transformPoint({x0 + size.x, y0});
    out[2] = t.transformPoint({x0 + size.x, y0 + size.y});
    out[3] = t.transformPoint({x0, y0 + size.y});
}

void TextRenderer::draw(DrawList& list) {
    if (text.empty() || !list.target()) return;
    Color c = drawnColor();
    if (c.a <= 0.0f) return;
    const Transform& t = transform();
    Vec2 scale = t.lossyScale();
    float ppu = list.view().pixelsPerUnit();
    // With fontSize 0.5, scale 2 and 100 pixels per unit, the text is rendered at 100 pixels.
    int px = static_cast<int>(std::lround(fontSize * std::abs(scale.y) * ppu));
    if (px < 4) return;
    const Texture* tex = list.target()->text(text, px);
    if (!tex) return;
    // The scale is divided out because transformPoint() applies it again: 200 pixels at 100 per
    // unit and scale 2 are 1 local unit. The floor avoids dividing by a zero scale.
    float w = tex->width / ppu / std::max(1e-4f, std::abs(scale.x));
    float h = tex->height / ppu / std::max(1e-4f, std::abs(scale.y));
    // The full width counts, not half, because left or right aligned text lies wholly to one side
    // of the object.
    if (!list.view().mayShow(t.position().xy(), (w + h) * std::abs(scale.x))) return;
    float x0 = align == Align::Left ? 0.0f : align == Align::Center ? -w * 0.5f : -w;
    float y0 = -h * 0.5f;
    Vec2 q[4] = {t.transformPoint({x0, y0}), t.transformPoint({x0 + w, y0}), t.transformPoint({x0 + w, y0 + h}),
                 t.transformPoint({x0, y0 + h})};
    Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    list.texturedQuad(tex, q, uv, c, sortingOrder, t.position().z);
}

}  // namespace zv
