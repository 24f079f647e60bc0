/*
 * Turns each shape into a ring of convex points, cuts it to a clip rectangle, fans it into
 * triangles and hands them to the Gui list. boundary makes the ring, addPolygon clips it and
 * appends to the two scratch vectors, and flush sends what was gathered under one texture and
 * empties them. Those vectors are shared by every painter, so a draw has to finish with flush
 * before another one begins. A draw that has nothing to show returns before it appends anything.
 */
#include "platform/ui/UiPainter.h"

#include "platform/render/DrawList.h"
#include "platform/ui/UiFrame.h"

#include <vector>

namespace zv {

namespace {

// Steps per quarter arc. Both arc ends are kept, so a rounded rect has 4 * 9 = 36 points, which
// stays below the circle's 48 and so within MAX_POINTS.
constexpr int CORNER_SEGMENTS = 8;
constexpr int CIRCLE_SEGMENTS = 48;
// Enough for the largest outline (a circle) after clipping against four edges.
constexpr int MAX_POINTS = CIRCLE_SEGMENTS + 16;

// Kept between frames: the painter's triangles before they go to the Gui list.
std::vector<DrawVertex> scratchVertices;
// Indices count from the start of scratchVertices, so the two vectors must be filled and cleared
// together.
std::vector<int> scratchIndices;

// Half the shorter side is the limit, so that neighbouring arcs cannot overlap: a 100 by 40 rect
// asking for 30 gets 20. The sides must not be negative, because std::clamp needs its upper limit
// at or above its lower one.
float cornerRadius(const Gui::Rect& r, float radius) { return std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f); }

// The shape's edge, clockwise on screen. segments: points per quarter turn of a rounded corner (0: sharp).
int boundary(UiShape shape, const Gui::Rect& r, float radius, int segments, Vec2* out) {
    if (shape == UiShape::Circle) {
        Vec2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        for (int k = 0; k < CIRCLE_SEGMENTS; k++) {
            // With y down, a growing angle runs clockwise on screen, in the same sense as the
            // corner points below.
            float a = 2 * PI * k / CIRCLE_SEGMENTS;
            out[k] = {c.x + r.w * 0.5f * std::cos(a), c.y + r.h * 0.5f * std::sin(a)};
        }
        return CIRCLE_SEGMENTS;
    }
    float rad = shape == UiShape::RoundedRect ? cornerRadius(r, radius) : 0.0f;
    if (shape == UiShape::Rect || segments == 0) {
        out[0] = {r.x, r.y};
        out[1] = {r.x + r.w, r.y};
        out[2] = {r.x + r.w, r.y + r.h};
        out[3] = {r.x, r.y + r.h};
        return 4;
    }
    // Corner centres with the angle each arc starts at (screen angles: 0 right, 90 down).
    const Vec2 centres[4] = {{r.x + rad, r.y + rad}, {r.x + r.w - rad, r.y + rad},
                             {r.x + r.w - rad, r.y + r.h - rad}, {r.x + rad, r.y + r.h - rad}};
    const float starts[4] = {PI, 1.5f * PI, 0, 0.5f * PI};
    int n = 0;
    // Each arc includes its start and its end. The straight sides are not stored: they arise where
    // the last point of one arc joins the first of the next.
    for (int c = 0; c < 4; c++)
        for (int k = 0; k <= segments; k++) {
            float a = starts[c] + 0.5f * PI * k / segments;
            out[n++] = {centres[c].x + rad * std::cos(a), centres[c].y + rad * std::sin(a)};
        }
    return n;
}

// A radius of half a unit or less counts as sharp. outline asks once and uses the answer for both
// of its rings, which keeps their point counts equal.
int segmentsFor(UiShape shape, const Gui::Rect& r, float radius) {
    return shape == UiShape::RoundedRect && cornerRadius(r, radius) > 0.5f ? CORNER_SEGMENTS : 0;
}

// Sutherland-Hodgman against one edge: keeps the side where inside(p) holds.
template <typename Inside, typename Cut>
int clipEdge(const Vec2* in, int n, Vec2* out, Inside inside, Cut cut) {
    int m = 0;
    // One turn can add two points, so stopping at MAX_POINTS - 1 leaves room for both.
    for (int i = 0; i < n && m < MAX_POINTS - 1; i++) {
        Vec2 a = in[i], b = in[(i + 1) % n];
        bool ia = inside(a), ib = inside(b);
        // The kept point goes in before the crossing, which preserves the winding. b is not added
        // here because it is the next turn's a.
        if (ia) out[m++] = a;
        if (ia != ib) out[m++] = cut(a, b);
    }
    return m;
}

// A convex polygon cut to the rect c; returns the number of points left in out (0: nothing inside).
int clipToRect(const Vec2* in, int n, const Gui::Rect& c, Vec2* out) {
    // The passes alternate between tmp and out, and with four of them the result lands in out. An
    // odd number would leave it in tmp.
    Vec2 tmp[MAX_POINTS];
    float x0 = c.x, x1 = c.x + c.w, y0 = c.y, y1 = c.y + c.h;
    // Called only when a and b lie on different sides of the line, so the divisor is not zero.
    // From (0, 0) to (10, 20) at x = 5 it gives (5, 10).
    auto atX = [](Vec2 a, Vec2 b, float x) { return Vec2{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
    auto atY = [](Vec2 a, Vec2 b, float y) { return Vec2{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
    n = clipEdge(in, n, tmp, [x0](Vec2 p) { return p.x >= x0; }, [&](Vec2 a, Vec2 b) { return atX(a, b, x0); });
    n = clipEdge(tmp, n, out, [x1](Vec2 p) { return p.x <= x1; }, [&](Vec2 a, Vec2 b) { return atX(a, b, x1); });
    n = clipEdge(out, n, tmp, [y0](Vec2 p) { return p.y >= y0; }, [&](Vec2 a, Vec2 b) { return atY(a, b, y0); });
    n = clipEdge(tmp, n, out, [y1](Vec2 p) { return p.y <= y1; }, [&](Vec2 a, Vec2 b) { return atY(a, b, y1); });
    return n >= 3 ? n : 0;
}

bool inside(const Gui::Rect& inner, const Gui::Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

}  // namespace

Color UiPainter::tinted(Color c) const { return c * tint_; }

// Appends one convex polygon of at least one point; the caller flushes. Texture coordinates come
// from a point's place within over, not from its index, so points created by clipping still show
// the right part of the texture.
void UiPainter::addPolygon(const Vec2* points, int count, const Gui::Rect& clip, Color c, const Gui::Rect& over,
                           const Gui::Rect& uv) {
    Vec2 clipped[MAX_POINTS];
    float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (int i = 1; i < count; i++) {
        minX = std::min(minX, points[i].x), maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y), maxY = std::max(maxY, points[i].y);
    }
    Gui::Rect bounds{minX, minY, maxX - minX, maxY - minY};
    // A polygon wholly inside the clip skips the cutting, and one whose bounds miss it is dropped
    // before any work per edge.
    if (!inside(bounds, clip)) {
        Gui::Rect overlap = intersect(bounds, clip);
        if (overlap.w <= 0 || overlap.h <= 0) return;
        count = clipToRect(points, count, clip, clipped);
        if (count == 0) return;
        points = clipped;
    }
    int first = static_cast<int>(scratchVertices.size());
    // Texture units per canvas unit. With over 200 wide from x = 100 and uv.w = 0.5, sx is 0.0025,
    // so a point at x = 200 lies 0.25 past uv.x.
    float sx = over.w != 0 ? uv.w / over.w : 0, sy = over.h != 0 ? uv.h / over.h : 0;
    for (int i = 0; i < count; i++) {
        Vec2 p = points[i];
        scratchVertices.push_back({p, c, {uv.x + (p.x - over.x) * sx, uv.y + (p.y - over.y) * sy}});
    }
    // A fan round the first point, valid only because the polygon is convex: four points give (0,
    // 1, 2) and (0, 2, 3). Adding first skips the vertices of polygons gathered earlier.
    for (int i = 1; i + 1 < count; i++) {
        scratchIndices.push_back(first);
        scratchIndices.push_back(first + i);
        scratchIndices.push_back(first + i + 1);
    }
}

void UiPainter::flush(const Texture* texture) {
    if (!scratchIndices.empty())
        Gui::list().triangles(texture, scratchVertices.data(), static_cast<int>(scratchVertices.size()),
                              scratchIndices.data(), static_cast<int>(scratchIndices.size()), order_, 0);
    scratchVertices.clear();
    scratchIndices.clear();
}

void UiPainter::fill(UiShape shape, const Gui::Rect& r, float radius, Color c, const Texture* texture,
                     const Gui::Rect& uv) {
    fillPart(shape, r, radius, c, texture, uv, r);
}

// The ring and the texture mapping still belong to the whole of r; part only narrows the clip. A
// bar filled to a quarter therefore shows the first quarter of its texture instead of squeezing
// all of it in.
void UiPainter::fillPart(UiShape shape, const Gui::Rect& r, float radius, Color c, const Texture* texture,
                         const Gui::Rect& uv, const Gui::Rect& part) {
    Color col = tinted(c);
    if (col.a <= 0 || r.w <= 0 || r.h <= 0) return;
    Gui::Rect clip = intersect(clip_, part);
    if (clip.w <= 0 || clip.h <= 0) return;
    Vec2 pts[MAX_POINTS];
    int n = boundary(shape, r, radius, segmentsFor(shape, r, radius), pts);
    addPolygon(pts, n, clip, col, r, uv);
    flush(texture);
}

void UiPainter::fillRadial(UiShape shape, const Gui::Rect& r, float radius, Color c, const Texture* texture,
                           const Gui::Rect& uv, float amount, float originDegrees, bool clockwise) {
    if (amount >= 1.0f) return fill(shape, r, radius, c, texture, uv);
    Color col = tinted(c);
    // Written as a negation so that a NaN amount is rejected too.
    if (!(amount > 0.0f) || col.a <= 0 || r.w <= 0 || r.h <= 0) return;
    Vec2 pts[MAX_POINTS];
    int n = boundary(shape, r, radius, segmentsFor(shape, r, radius), pts);
    // The points must run in the sweep's direction, or ordinary edges would have tb below ta and
    // be taken for ones that cross the origin direction.
    if (!clockwise) std::reverse(pts, pts + n);
    Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    const float turn = 2 * PI, swept = amount * turn, base = originDegrees * DEG2RAD;
    float dir = clockwise ? 1.0f : -1.0f;
    // The angle of p from the origin direction, in the sweep's sense, in [0, turn).
    auto sweepOf = [&](Vec2 p) {
        float t = dir * (std::atan2(p.y - centre.y, p.x - centre.x) - base);
        // fmod keeps the sign of its argument, so a negative angle still needs one turn added.
        t = std::fmod(t, turn);
        return t < 0 ? t + turn : t;
    };
    // Where the ray from the centre at sweep angle t crosses the edge a-b.
    auto onEdge = [&](Vec2 a, Vec2 b, float t) {
        float ang = base + dir * t;
        Vec2 d{std::cos(ang), std::sin(ang)}, e = b - a;
        // Solves centre + d * u = a + e * v for u; taking the cross product with e removes v.
        float den = cross(d, e);
        if (std::abs(den) < 1e-9f) return a;
        return centre + d * (cross(a - centre, e) / den);
    };
    for (int i = 0; i < n; i++) {
        Vec2 a = pts[i], b = pts[(i + 1) % n];
        if (a == b) continue;
        float ta = sweepOf(a), tb = sweepOf(b);
        // This edge crosses the origin direction: 350 to 10 degrees becomes 350 to 370.
        if (tb < ta) tb += turn;
        // The second window catches the far part of such an edge. For a 90 degree sweep, 350 to
        // 370 misses 0 to 90 but meets 360 to 450 in 360 to 370.
        for (float lo : {0.0f, turn}) {
            float s = std::max(ta, lo), e = std::min(tb, lo + swept);
            if (e <= s) continue;
            Vec2 tri[3] = {centre, onEdge(a, b, s), onEdge(a, b, e)};
            addPolygon(tri, 3, clip_, col, r, uv);
        }
    }
    flush(texture);
}

void UiPainter::outline(UiShape shape, const Gui::Rect& r, float radius, float width, Color c) {
    Color col = tinted(c);
    if (col.a <= 0 || width <= 0 || r.w <= 0 || r.h <= 0) return;
    // At half the shorter side the inner rect has no extent left and the band fills the shape.
    width = std::min(width, std::min(r.w, r.h) * 0.5f);
    Gui::Rect in{r.x + width, r.y + width, r.w - 2 * width, r.h - 2 * width};
    int segments = segmentsFor(shape, r, radius);
    Vec2 outer[MAX_POINTS], inner[MAX_POINTS];
    int n = boundary(shape, r, radius, segments, outer);
    // Taking the width off the radius keeps the band equally thick round a corner: radius 12 and
    // width 4 give 8 inside.
    float innerRadius = std::max(0.0f, cornerRadius(r, radius) - width);
    // The inner edge needs as many points as the outer one, even where its corners are sharp.
    if (segments > 0) innerRadius = std::max(innerRadius, 1e-4f);
    int m = boundary(shape, in, innerRadius, segments, inner);
    // The quads pair points of equal index, so rings of different length cannot be joined.
    if (m != n) return;
    for (int i = 0; i < n; i++) {
        int j = (i + 1) % n;
        Vec2 quad[4] = {outer[i], outer[j], inner[j], inner[i]};
        addPolygon(quad, 4, clip_, col, r, {0, 0, 0, 0});
    }
    flush(nullptr);
}

}  // namespace zv
