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
    Color drawnColor() const;

    std::string text;
    float fontSize = 1.0f;
    Align align = Align::Center;
    Material* material = nullptr;
};

}  // namespace zv
