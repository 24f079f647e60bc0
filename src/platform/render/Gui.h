#pragma once
// Immediate interface drawing from onGUI, on the 1080x1920 reference canvas (origin top-left, y down),
// scaled to the playfield. What is added in a frame is drawn over the world at the end of that frame.

#include "platform/render/DrawList.h"
#include "platform/core/Math.h"

#include <string>

namespace zv {
class RenderTarget;
class Texture;
}

namespace zv::Gui {

constexpr float CANVAS_WIDTH = 1080.0f;
constexpr float CANVAS_HEIGHT = 1920.0f;

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};
enum class Align { Left, Center, Right };

void fillRect(const Rect& r, Color c, int order = 0);
// The whole playfield.
void fillScreen(Color c, int order = 0);
// Text whose line is `size` canvas units high, anchored at pos by align (vertical centre).
void text(const std::string& utf8, Vec2 pos, float size, Color c, Align align = Align::Center, bool shadow = false,
          int order = 0);
// Width in canvas units of text at size (0 when nothing can be measured).
float textWidth(const std::string& utf8, float size);
void image(const Texture* texture, const Rect& r, Color tint, int order = 0);

// A playfield pixel position (pointer) in canvas units.
Vec2 screenToCanvas(Vec2 screen);

// Engine side.
void beginFrame(RenderTarget* target);
DrawList& list();
RenderTarget* target();

}  // namespace zv::Gui
