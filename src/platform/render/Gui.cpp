/*
 * Turns interface calls in canvas units into quads on one shared DrawList. beginFrame() must come
 * first in a frame: it empties that list and sets the target that text() needs for its textures.
 * Pixel sizes and canvas units are converted through canvasScale().
 */
#include "platform/render/Gui.h"

#include "platform/render/Font.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Screen.h"

#include <SDL2/SDL_ttf.h>

namespace zv::Gui {
namespace {
DrawList drawList;
RenderTarget* currentTarget = nullptr;

// A playfield 960 pixels high gives 0.5, so pixel (270, 480) is canvas point (540, 960).
float canvasScale() { return Screen::height() / CANVAS_HEIGHT; }
}  // namespace

void beginFrame(RenderTarget* target) {
    currentTarget = target;
    CameraView v;
    v.pixelWidth = Screen::width();
    v.pixelHeight = Screen::height();
    drawList.reset(v, target);
}

DrawList& list() { return drawList; }
RenderTarget* target() { return currentTarget; }

Vec2 screenToCanvas(Vec2 s) { return s / canvasScale(); }

void fillRect(const Rect& r, Color c, int order) {
    Vec2 q[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    drawList.quad(q, c, order, 0);
}

void fillScreen(Color c, int order) {
    // Only the height is fixed in canvas units: 720 x 960 pixels make the canvas 1440 wide.
    float w = Screen::width() / canvasScale();
    fillRect({0, 0, w, CANVAS_HEIGHT}, c, order);
}

void image(const Texture* texture, const Rect& r, Color tint, int order) {
    Vec2 q[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    // v runs downwards with y here, the reverse of the coordinates in DrawList::quad().
    Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (texture) drawList.texturedQuad(texture, q, uv, tint, order, 0);
    else drawList.quad(q, tint, order, 0);
}

void text(const std::string& utf8, Vec2 pos, float size, Color c, Align align, bool shadow, int order) {
    if (!currentTarget || utf8.empty() || c.a <= 0) return;
    float scale = canvasScale();
    int px = static_cast<int>(std::lround(size * scale));
    if (px < 4) return;
    const Texture* tex = currentTarget->text(utf8, px);
    if (!tex) return;
    float w = tex->width / scale, h = tex->height / scale;
    float x = align == Align::Left ? pos.x : align == Align::Center ? pos.x - w * 0.5f : pos.x - w;
    float y = pos.y - h * 0.5f;
    if (shadow) {
        float off = std::max(2.0f, size * 0.06f);
        // Added before the text at the same order and z, so the sort keeps it underneath.
        image(tex, {x + off, y + off, w, h}, Color{0, 0, 0, 0.45f * c.a}, order);
    }
    image(tex, {x, y, w, h}, c, order);
}

float textWidth(const std::string& utf8, float size) {
    float scale = canvasScale();
    // Measured in whole pixels at the rounded size text() uses, then scaled back to canvas units.
    TTF_Font* font = Font::atSize(static_cast<int>(std::lround(size * scale)));
    int w = 0, h = 0;
    if (!font || TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return 0;
    return w / scale;
}

}  // namespace zv::Gui
