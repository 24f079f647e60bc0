/*
 * Reads a sprite's fields from a template and turns its shape into world-space points for a
 * DrawList at each draw. Drawing first settles the colour and tests visibility, then builds the
 * shape's points, and hands the same points to the outline and to the fill. Since the points are
 * already in the world when the outline is offset, its width is in world units and does not grow
 * with the object's scale.
 */
#include "platform/graphics/SpriteRenderer.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Material.h"
#include "platform/render/RenderTarget.h"

#include <algorithm>
#include <cmath>

namespace zv {

ZV_REGISTER_COMPONENT(SpriteRenderer)

void SpriteRenderer::load(FieldReader& r) {
    loadDrawable(r);
    r.readEnum("shape", shape,
               {{"rect", Shape::Rect}, {"circle", Shape::Circle}, {"triangle", Shape::Triangle},
                {"diamond", Shape::Diamond}, {"polygon", Shape::Polygon}, {"image", Shape::Image}});
    r.read("size", size);
    r.read("pivot", pivot);
    r.read("flipX", flipX);
    r.read("image", image);
    // An image given without a shape implies Image; an explicit shape wins, so "circle" with an
    // image stays a circle.
    if (!image.empty() && !r.has("shape")) shape = Shape::Image;
    std::string materialName;
    r.read("material", materialName);
    if (!materialName.empty()) material = Materials::get(materialName);
    if (const Json* pts = r.raw("points")) {
        bool ok = pts->is_array() && pts->size() >= 3;
        // Points gather here first, so a bad entry halfway through leaves the existing points
        // untouched.
        std::vector<Vec2> tmp;
        if (ok)
            for (auto& p : *pts) {
                if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
                    ok = false;
                    break;
                }
                tmp.push_back({p[0].get<float>(), p[1].get<float>()});
            }
        if (ok) points = std::move(tmp);
        else r.error("points", "a list of at least three [x, y] points");
    }
    // Checked after both fields are read, so it also catches a polygon whose points are missing
    // altogether.
    if (shape == Shape::Polygon && points.size() < 3) r.error("points", "at least three points for a polygon");
}

Color SpriteRenderer::drawnColor() const {
    Color m = material ? material->color() : Color::white();
    return m * shownTint();
}

// With size (2, 1) and pivot (0, 0) the local box runs from (0, 0) to (2, 1); with pivot (0.5,
// 0.5), from (-1, -0.5) to (1, 0.5). The order, starting at the low x, low y corner, must match
// the uv list in draw().
void SpriteRenderer::corners(Vec2 (&out)[4]) const {
    float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
    float x1 = x0 + size.x, y1 = y0 + size.y;
    const Transform& t = transform();
    out[0] = t.transformPoint({x0, y0});
    out[1] = t.transformPoint({x1, y0});
    out[2] = t.transformPoint({x1, y1});
    out[3] = t.transformPoint({x0, y1});
}

namespace {
// The convex outline in moved out by `by` along its edges' normals (mitred, the mitre kept short at
// sharp corners). in and out may not overlap.
void spriteOffsetOutline(const Vec2* in, int n, float by, Vec2* out) {
    // Twice the signed area: its sign tells the winding, so the normals point outwards whichever
    // way round the points are listed.
    float area = 0;
    for (int i = 0; i < n; i++) {
        const Vec2 a = in[i], b = in[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    const float sign = area >= 0 ? 1.0f : -1.0f;
    auto normal = [&](Vec2 d) { return Vec2{sign * d.y, -sign * d.x}.normalized(); };
    for (int i = 0; i < n; i++) {
        const Vec2 prev = in[(i + n - 1) % n], cur = in[i], next = in[(i + 1) % n];
        const Vec2 n1 = normal(cur - prev), n2 = normal(next - cur);
        Vec2 bis = n1 + n2;
        const float len = bis.length();
        // The two normals cancel where the outline folds back on itself; there is no bisector to
        // normalise, so the first edge's normal serves.
        if (len < 1e-4f) {
            out[i] = cur + n1 * by;
            continue;
        }
        bis = bis * (1.0f / len);
        // Dividing by this cosine moves both edges out by the full distance: at a square corner it
        // is about 0.707, so by = 0.1 moves the point 0.141 along the diagonal. The floor of 0.35
        // caps that at about 2.86 times by.
        const float cosHalf = bis.x * n1.x + bis.y * n1.y;
        out[i] = cur + bis * (by / std::max(cosHalf, 0.35f));
    }
}
}  // namespace

void SpriteRenderer::drawOutline(DrawList& list, const Vec2* points, int count, Color c) {
    // The sprite's own outline wins when it has a width; otherwise the material's is used, if
    // there is a material.
    const Material::Outline& o = outline.width > 0 || !material ? outline : material->outline();
    // The upper limit is the size of ring below.
    if (o.width > 0 && count >= 3 && count <= 64) {
        Vec2 ring[64];
        spriteOffsetOutline(points, count, o.width, ring);
        // Both rings are filled polygons, not strokes: what shows is the rim that the next layer
        // leaves uncovered. With width 0.1 the inner colour reaches 0.05 out and the outer colour
        // the rest. Their alpha is scaled by the sprite's, so the outline fades along with it.
        list.polygon(ring, count, o.outer.withAlpha(o.outer.a * c.a), sortingOrder - 2, transform().position().z);
        spriteOffsetOutline(points, count, o.width * 0.5f, ring);
        list.polygon(ring, count, o.inner.withAlpha(o.inner.a * c.a), sortingOrder - 1, transform().position().z);
    }
}

void SpriteRenderer::draw(DrawList& list) {
    Color c = drawnColor();
    if (c.a <= 0.0f) return;
    const Transform& t = transform();
    Vec3 pos = t.position();
    Vec2 s = t.lossyScale();
    // Width plus height is never less than half the diagonal, so it covers the box at any
    // rotation: 3 by 4 gives 7, against 2.5 needed.
    float extent = (std::abs(size.x * s.x) + std::abs(size.y * s.y));
    float z = pos.z;
    float ox = (0.5f - pivot.x) * size.x, oy = (0.5f - pivot.y) * size.y;  // centre of the box, local
    // A pivot outside the box places the shape away from the object: cull around the shape itself.
    if (!list.view().mayShow(t.transformPoint({ox, oy}), extent)) return;
    switch (shape) {
        case Shape::Rect: {
            Vec2 q[4];
            corners(q);
            drawOutline(list, q, 4, c);
            list.quad(q, c, sortingOrder, z);
            break;
        }
        case Shape::Image: {
            // A null texture has two meanings: with a target and an image name the picture failed
            // and nothing is drawn; with no target or no name, a plain quad stands in below.
            const Texture* tex = list.target() && !image.empty() ? list.target()->image(image) : nullptr;
            // A picture that cannot be read (logged once) leaves a gap rather than a box in its place.
            if (!tex && list.target() && !image.empty()) break;
            Vec2 q[4];
            corners(q);
            drawOutline(list, q, 4, c);
            if (!tex) {
                list.quad(q, c, sortingOrder, z);
                break;
            }
            // The first two corners are the low y ones and take v = 1, as v runs down the picture.
            Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            // Swapping within each pair reverses u only; the corners stay put, so the outline and
            // the pivot are unaffected by the flip.
            if (flipX) {
                std::swap(uv[0], uv[1]);
                std::swap(uv[2], uv[3]);
            }
            list.texturedQuad(tex, q, uv, c, sortingOrder, z);
            break;
        }
        case Shape::Circle: {
            constexpr int N = 32;
            Vec2 pts[N];
            for (int i = 0; i < N; i++) {
                float a = 2.0f * PI * i / N;
                // Scaled separately in x and y, so unequal sizes give an ellipse; the transform
                // then turns and places it.
                pts[i] = t.transformPoint({ox + std::cos(a) * size.x * 0.5f, oy + std::sin(a) * size.y * 0.5f});
            }
            drawOutline(list, pts, N, c);
            list.polygon(pts, N, c, sortingOrder, z);
            break;
        }
        case Shape::Triangle: {
            Vec2 tri[3] = {t.transformPoint({ox - size.x * 0.5f, oy - size.y * 0.5f}),
                           t.transformPoint({ox + size.x * 0.5f, oy - size.y * 0.5f}),
                           t.transformPoint({ox, oy + size.y * 0.5f})};
            drawOutline(list, tri, 3, c);
            list.triangle(tri[0], tri[1], tri[2], c, sortingOrder, z);
            break;
        }
        case Shape::Diamond: {
            Vec2 q[4] = {t.transformPoint({ox, oy - size.y * 0.5f}), t.transformPoint({ox + size.x * 0.5f, oy}),
                         t.transformPoint({ox, oy + size.y * 0.5f}), t.transformPoint({ox - size.x * 0.5f, oy})};
            drawOutline(list, q, 4, c);
            list.quad(q, c, sortingOrder, z);
            break;
        }
        case Shape::Polygon: {
            // Over 64 points would not fit pts, so such a polygon is not drawn at all.
            if (points.size() < 3 || points.size() > 64) break;
            Vec2 pts[64];
            // The points are used as given: pivot and size affect only the visibility test above.
            for (size_t i = 0; i < points.size(); i++) pts[i] = t.transformPoint(points[i]);
            drawOutline(list, pts, static_cast<int>(points.size()), c);
            list.polygon(pts, static_cast<int>(points.size()), c, sortingOrder, z);
            break;
        }
    }
}

}  // namespace zv
