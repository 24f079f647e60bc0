#pragma once
// A flat shape or a picture in the world: rectangle, circle, triangle, diamond, a convex polygon, or a
// PNG. Its colour is its material's colour (shared, see Material.h) times its own tint.

#include "platform/graphics/Drawable.h"
#include "platform/scene/Material.h"

#include <string>
#include <vector>

namespace zv {

class SpriteRenderer : public Drawable {
    ZV_COMPONENT(SpriteRenderer)
public:
    enum class Shape { Rect, Circle, Triangle, Diamond, Polygon, Image };

    void load(FieldReader& r) override;
    void draw(DrawList& list) override;

    // The colour drawn: material colour times tint, faded by the opacity.
    Color drawnColor() const;
    // The corners of the box of size about the pivot, in the world, in order around it (the whole
    // picture for a rect or an image, the box around the other shapes).
    void corners(Vec2 (&out)[4]) const;

    Shape shape = Shape::Rect;
    Vec2 size{1, 1};                // a polygon's: the box around its points, for culling
    // 0..1 of size; the object's position sits here. Beyond 0..1 it places the shape away from the
    // object, so that several sprites on one object make one picture.
    Vec2 pivot{0.5f, 0.5f};
    std::vector<Vec2> points;       // Polygon: local points, in order around it
    std::string image;              // Image: asset path of a PNG or SVG picture; drawn only when it loads
    Material* material = nullptr;   // shared; may be null (then the tint alone)
    bool flipX = false;
    // The sprite's own outline (width 0: the material's, if it has one). Drawn under the shape: the
    // outer ring two sorting orders below it, the inner ring one below.
    Material::Outline outline;

private:
    void drawOutline(DrawList& list, const Vec2* points, int count, Color c);
};

}  // namespace zv
