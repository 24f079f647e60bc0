#pragma once
// Puts a look's picture (from the looks catalogue) in place of a shape the template draws: the picture
// fills the shape's box, untinted, so that a look without a picture keeps the drawn one.

#include <string>

namespace zv {

class SpriteRenderer;

namespace LookPicture {

// picture: an asset path; empty leaves the renderer as it is. A polygon's box is the one round its
// points, so the picture covers the same place.
void show(SpriteRenderer& renderer, const std::string& picture);

}  // namespace LookPicture
}  // namespace zv
