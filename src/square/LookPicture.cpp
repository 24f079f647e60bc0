/*
 * Turns a renderer's drawn shape into an image over the same box.
 */
#include "square/LookPicture.h"

#include "platform/graphics/SpriteRenderer.h"

#include <algorithm>

namespace zv::LookPicture {

void show(SpriteRenderer& renderer, const std::string& picture) {
    if (picture.empty()) return;
    if (renderer.shape == SpriteRenderer::Shape::Polygon && !renderer.points.empty()) {
        Vec2 lo = renderer.points.front(), hi = lo;
        for (const Vec2& p : renderer.points) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        const Vec2 size{hi.x - lo.x, hi.y - lo.y};
        // A flat box would divide by zero below. For points from x = -1 to 3 the width is 4 and
        // pivot.x is 0.25, which keeps the origin in place.
        if (size.x > 0 && size.y > 0) {
            renderer.size = size;
            renderer.pivot = {-lo.x / size.x, -lo.y / size.y};
        }
    }
    renderer.shape = SpriteRenderer::Shape::Image;
    renderer.image = picture;
    // White removes the shape's tint; the old alpha is kept, so a fade in progress does not jump.
    renderer.setColor(Color::white().withAlpha(renderer.color().a));
}

}  // namespace zv::LookPicture
