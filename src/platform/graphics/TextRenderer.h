#pragma once
// Text in the world (score marks, floating texts): drawn with the game's font at the screen's pixel
// size, so it stays sharp at any zoom. fontSize is the line height in world units.

#include "platform/graphics/Drawable.h"

#include <string>

namespace zv {

class Material;

class TextRenderer : public Drawable {
    ZV_COMPONENT(TextRenderer)
public:
    enum class Align { Left, Center, Right };

    void load(FieldReader& r) override;
    void draw(DrawList& list) override;
    // The colour drawn: material colour times tint, faded by the opacity.
    Color drawnColor() const;
    // The box the text fills around its object, in the object's own units (before its scale): as wide as
    // the font sets the text and as tall as a line of it. Zero when empty or when the font is missing.
    Vec2 localSize() const;
    // The corners of that box in the world, in order around it (all at the object when it has no size).
    void corners(Vec2 (&out)[4]) const;

    std::string text;
    float fontSize = 1.0f;
    Align align = Align::Center;
    Material* material = nullptr;

private:
    // The last text measured and its size: a label is measured once, not every frame.
    mutable std::string measured_;
    mutable float measuredSize_ = -1.0f;
    mutable Vec2 measuredBox_{};
};

}  // namespace zv
