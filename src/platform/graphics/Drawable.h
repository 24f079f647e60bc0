#pragma once
// Base of every component that draws in the world (sprites, texts, particles, trails).
// A camera draws the drawables whose layer it shows, sorted by sortingOrder, then far (large z) to
// near, then creation order.

#include "platform/scene/Component.h"
#include "platform/core/Math.h"
#include "platform/scene/Tintable.h"

#include <cstdint>
#include <string>

namespace zv {

class DrawList;

namespace Layers {
constexpr uint32_t DEFAULT = 1u << 0;
constexpr uint32_t BACKGROUND = 1u << 1;
constexpr uint32_t ALL = 0xFFFFFFFFu;
// "default" or "background"; unknown names log a warning and give DEFAULT.
uint32_t fromName(const std::string& name);
}  // namespace Layers

class Drawable : public Component, public Tintable {
public:
    // Adds this frame's geometry in world space.
    virtual void draw(DrawList& list) = 0;

    // The colour multiplied into what is drawn (animations and fades set it; alpha fades).
    Color color() const override { return tint_; }
    void setColor(Color c) override { tint_ = c; }

    int sortingOrder = 0;
    uint32_t layer = Layers::DEFAULT;
    // A fade of the drawable's own (0..1), multiplied into what it draws on top of the colour: for a part
    // of the game that fades it while another owns its colour (a label leaving room for the HUD).
    float opacity = 1.0f;

protected:
    // Reads "sortingOrder" and "layer"; subclasses call it from load().
    void loadDrawable(FieldReader& r);
    // The tint with the opacity in its alpha: what draw() multiplies in.
    Color shownTint() const { return tint_.withAlpha(tint_.a * opacity); }

    Color tint_ = Color::white();
};

}  // namespace zv
