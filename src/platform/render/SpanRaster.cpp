/*
 * Fills triangles, convex polygons, rectangles and unscaled pictures into a buffer of 0x00RRGGBB
 * words, within a clip fixed at construction. Triangles and polygons go through scan(), which
 * walks the outline row by row and hands each row's pixel range to a callback that writes it;
 * fillRect() and blit() loop over their rows themselves. A pixel belongs to a shape when its
 * centre lies in a half-open range, so shapes that share an edge do not both paint the pixels
 * along it. Opaque pixels are stored directly and the others mixed by blend().
 */
#include "platform/render/SpanRaster.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace zv {

namespace {

// The member order is the byte order in memory of a packed vertex colour, not that of the buffer's
// words; xrgb() makes the latter.
struct Rgba {
    uint8_t r, g, b, a;
};

Rgba unpack(uint32_t c) {
    Rgba out;
    static_assert(sizeof(out) == sizeof(c));
    std::memcpy(&out, &c, sizeof(out));
    return out;
}

uint32_t xrgb(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }

// (s * a + d * (255 - a)) / 255, rounded; srcRB and srcG are the source's channels already times a.
// Red and blue go through at once, 16 bits apart.
inline uint32_t blend(uint32_t dst, uint32_t srcRB, uint32_t srcG, uint32_t a) {
    uint32_t ia = 255 - a;
    // Adding 128 and then the high byte divides by 255 with rounding. For s = 200, d = 100, a =
    // 128: 25600 + 12700 + 128 = 38428, plus 150 is 38578, and shifted by 8 gives 150. A channel's
    // sum stays below 65536 even at full white, so red and blue cannot carry into each other.
    uint32_t rb = srcRB + (dst & 0xFF00FFu) * ia + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    uint32_t g = srcG + (dst & 0x00FF00u) * ia + 0x008000u;
    g = ((g + ((g >> 8) & 0x00FF00u)) >> 8) & 0x00FF00u;
    return rb | g;
}

inline uint32_t blendPixel(uint32_t dst, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    // Skips reading and mixing the old pixel when nothing of it would remain.
    if (a == 255) return xrgb(r, g, b);
    return blend(dst, xrgb(r, 0, b) * a, xrgb(0, g, 0) * a, a);
}

// x * y / 255, rounded, for bytes.
inline uint32_t mul255(uint32_t x, uint32_t y) {
    // 255 * 255 gives back exactly 255, and 128 * 128 gives 64, so full tint or full alpha changes
    // nothing.
    uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// The first pixel whose centre (i + 0.5) is at or after v, clamped to [lo, hi] (lo >= 0) before the
// conversion, as coordinates may be huge. Without std::ceil, which is a call on plain x86-64.
int firstCentre(float v, int lo, int hi) {
    // A v of 2.5 gives 2, as pixel 2 has its centre exactly there; 2.6 gives 3. Used for both ends
    // of a range, this includes the first pixel and excludes the last.
    float f = v - 0.5f;
    f = f > static_cast<float>(lo) ? f : static_cast<float>(lo);  // also NaN
    f = f < static_cast<float>(hi) ? f : static_cast<float>(hi);
    int i = static_cast<int>(f);
    return i + (static_cast<float>(i) < f);
}

struct Edge {
    float x0 = 0, y0 = 0, dxdy = 0;
    float at(float y) const { return x0 + (y - y0) * dxdy; }
};

// A value linear over the triangle: at(x, y) = base + dx * x + dy * y.
struct Plane {
    float base = 0, dx = 0, dy = 0;
    float at(float x, float y) const { return base + dx * x + dy * y; }
};

// area2 is twice the signed area of the triangle and must not be 0; its sign cancels out, so
// either winding works. With corners (0, 0), (4, 0), (0, 2) and values 0, 8, 6, area2 is 8, dx is
// 16 / 8 = 2 and dy is 24 / 8 = 3.
template <typename V>
Plane plane(const V& a, const V& b, const V& c, float va, float vb, float vc, float area2) {
    float d1 = vb - va, d2 = vc - va;
    Plane p;
    p.dx = (d1 * (c.y - a.y) - d2 * (b.y - a.y)) / area2;
    p.dy = (d2 * (b.x - a.x) - d1 * (c.x - a.x)) / area2;
    p.base = va - p.dx * a.x - p.dy * a.y;
    return p;
}

// v within [lo, hi], and lo for NaN (std::clamp passes NaN through, and converting it is undefined).
inline float within(float v, float lo, float hi) { return v > lo ? (v < hi ? v : hi) : lo; }

inline uint32_t channel(float v) { return static_cast<uint32_t>(within(v, 0.0f, 255.0f) + 0.5f); }

}  // namespace

// Keeps the clip inside the buffer and its ends in order, which the pixel loops rely on instead of
// checking each write. A clip at x = -10 with width 50 covers columns 0 to 39.
SpanRaster::SpanRaster(const PixelBuffer& buffer, int clipX, int clipY, int clipW, int clipH) : buf_(buffer) {
    clipX0_ = std::clamp(clipX, 0, buf_.width);
    clipY0_ = std::clamp(clipY, 0, buf_.height);
    clipX1_ = std::clamp(clipX + clipW, clipX0_, buf_.width);
    clipY1_ = std::clamp(clipY + clipH, clipY0_, buf_.height);
}

void SpanRaster::triangles(const float* xy, const uint32_t* colors, const float* uv, const TexelBuffer* texture,
                           const int* indices, int indexCount) {
    // An empty texture has no edge texel to clamp to, so nothing is drawn.
    if (texture && (!texture->texels || texture->width <= 0 || texture->height <= 0)) return;
    auto vertex = [&](int i) {
        return Vertex{xy[2 * i], xy[2 * i + 1], colors[i], uv ? uv[2 * i] : 0.0f, uv ? uv[2 * i + 1] : 0.0f};
    };
    // One or two indices left over at the end are ignored.
    for (int i = 0; i + 2 < indexCount; i += 3)
        triangle(vertex(indices[i]), vertex(indices[i + 1]), vertex(indices[i + 2]), texture);
}

void SpanRaster::fillRect(int x, int y, int w, int h, uint32_t color) {
    // Negative sizes count as 0, and both ends are held within the clip.
    int x0 = std::clamp(x, clipX0_, clipX1_), x1 = std::clamp(x + std::max(w, 0), x0, clipX1_);
    int y0 = std::clamp(y, clipY0_, clipY1_), y1 = std::clamp(y + std::max(h, 0), y0, clipY1_);
    Rgba k = unpack(color);
    if (k.a == 0 || x0 >= x1) return;
    // The colour is multiplied by its alpha once here, in the form blend() expects, not for each
    // pixel.
    uint32_t px = xrgb(k.r, k.g, k.b), al = k.a, srcRB = xrgb(k.r, 0, k.b) * al, srcG = xrgb(0, k.g, 0) * al;
    for (int row = y0; row < y1; row++) {
        uint32_t* p = buf_.pixels + static_cast<std::ptrdiff_t>(row) * buf_.pitch;
        if (al == 255) std::fill(p + x0, p + x1, px);
        else
            for (int i = x0; i < x1; i++) p[i] = blend(p[i], srcRB, srcG, al);
    }
}

void SpanRaster::convexPolygon(const float* xy, const uint32_t* colors, int count) {
    if (count < 3) return;
    // A single infinite or NaN coordinate drops the whole polygon.
    for (int i = 0; i < 2 * count; i++)
        if (!std::isfinite(xy[i])) return;
    bool flat = true;
    for (int i = 1; i < count && flat; i++) flat = colors[i] == colors[0];
    // One colour lets the outline be filled in a single pass, which visits each pixel once.
    if (flat) {
        flatFill(xy, count, colors[0]);
        return;
    }
    // A fan around corner 0: five corners give the triangles (0, 1, 2), (0, 2, 3) and (0, 3, 4).
    for (int i = 1; i + 1 < count; i++) {
        auto vertex = [&](int k) { return Vertex{xy[2 * k], xy[2 * k + 1], colors[k], 0.0f, 0.0f}; };
        triangle(vertex(0), vertex(i), vertex(i + 1), nullptr);
    }
}

// True means the quad is dealt with, also when it is transparent or outside the clip. False means
// it does not fit this path, and is returned before the first pixel is written.
bool SpanRaster::blit(const float* xy, const float* uv, uint32_t color, const TexelBuffer& texture) {
    if (!texture.texels || texture.width <= 0 || texture.height <= 0) return false;
    for (int i = 0; i < 8; i++)
        if (!std::isfinite(xy[i]) || !std::isfinite(uv[i])) return false;
    auto same = [](float p, float q) { return std::abs(p - q) < 1e-3f; };
    const float *p0 = xy, *p1 = xy + 2, *p2 = xy + 4, *p3 = xy + 6;
    // The corners must run around the rectangle; the two forms are a first side that is horizontal
    // and one that is vertical.
    bool upright = (same(p0[1], p1[1]) && same(p1[0], p2[0]) && same(p2[1], p3[1]) && same(p3[0], p0[0])) ||
                   (same(p0[0], p1[0]) && same(p1[1], p2[1]) && same(p2[0], p3[0]) && same(p3[1], p0[1]));
    if (!upright) return false;
    float area2 = (p1[0] - p0[0]) * (p2[1] - p0[1]) - (p2[0] - p0[0]) * (p1[1] - p0[1]);
    if (!(std::abs(area2) > 1e-6f)) return false;
    Vertex a{p0[0], p0[1], color, uv[0], uv[1]}, b{p1[0], p1[1], color, uv[2], uv[3]},
        c{p2[0], p2[1], color, uv[4], uv[5]};
    float w = static_cast<float>(texture.width), h = static_cast<float>(texture.height);
    // Texture coordinates are scaled to texels first, so dx is texels per pixel. A 64-texel
    // picture with u from 0 to 1 across 64 pixels gives 1; across 128 pixels it gives 0.5 and is
    // refused below.
    Plane pu = plane(a, b, c, a.u * w, b.u * w, c.u * w, area2), pv = plane(a, b, c, a.v * h, b.v * h, c.v * h, area2);
    // One texel a pixel, along the rows and down the columns (either way round).
    if (!same(std::abs(pu.dx), 1) || !same(pu.dy, 0) || !same(pv.dx, 0) || !same(std::abs(pv.dy), 1)) return false;

    Rgba k = unpack(color);
    if (k.a == 0) return true;
    float minX = std::min({p0[0], p1[0], p2[0]}), maxX = std::max({p0[0], p1[0], p2[0]});
    float minY = std::min({p0[1], p1[1], p2[1]}), maxY = std::max({p0[1], p1[1], p2[1]});
    int x0 = firstCentre(minX, clipX0_, clipX1_), x1 = firstCentre(maxX, clipX0_, clipX1_);
    int y0 = firstCentre(minY, clipY0_, clipY1_), y1 = firstCentre(maxY, clipY0_, clipY1_);
    if (x0 >= x1 || y0 >= y1) return true;
    int stepX = pu.dx > 0 ? 1 : -1, stepY = pv.dy > 0 ? 1 : -1;
    float xc = static_cast<float>(x0) + 0.5f, yc = static_cast<float>(y0) + 0.5f;
    // Far-off texels clamp to the edge anyway; the bound keeps the conversion defined.
    auto texelIndex = [](float v) { return static_cast<int>(std::floor(within(v, -1.0e6f, 1.0e6f))); };
    // Only the first pixel's texel is computed; the rest follow in whole steps, without rounding
    // drift. floor() rather than a plain cast takes -0.5 to -1, not to 0.
    int tx0 = texelIndex(pu.at(xc, yc)), ty = texelIndex(pv.at(xc, yc));
    uint32_t rb = xrgb(k.r, 0, k.b), g = xrgb(0, k.g, 0);
    for (int y = y0; y < y1; y++, ty += stepY) {
        const uint32_t* src = texture.texels + static_cast<std::ptrdiff_t>(std::clamp(ty, 0, texture.height - 1)) *
                                                   texture.pitch;
        uint32_t* row = buf_.pixels + static_cast<std::ptrdiff_t>(y) * buf_.pitch;
        int tx = tx0;
        for (int x = x0; x < x1; x++, tx += stepX) {
            uint32_t t = src[std::clamp(tx, 0, texture.width - 1)];
            uint32_t ta = t >> 24;
            if (ta == 0) continue;
            uint32_t ca = k.a == 255 ? ta : mul255(k.a, ta);
            if (texture.whiteMask) {
                // A white texel leaves the tint unchanged, so only the texel's alpha matters and
                // the three channel products are saved.
                row[x] = ca == 255 ? (rb | g) : blend(row[x], rb * ca, g * ca, ca);
                continue;
            }
            row[x] = blendPixel(row[x], mul255(k.r, (t >> 16) & 0xFF), mul255(k.g, (t >> 8) & 0xFF),
                                mul255(k.b, t & 0xFF), ca);
        }
    }
    return true;
}

// Needs a convex outline with finite coordinates, in either winding; for another shape a row would
// not be a single range. The callback gets the row's first word, the y of its centre, and the
// columns from x0 up to but not including x1.
template <typename Span>
void SpanRaster::scan(const float* xy, int count, Span&& span) {
    if (clipX0_ >= clipX1_ || clipY0_ >= clipY1_) return;
    auto X = [xy](int i) { return xy[2 * i]; };
    auto Y = [xy](int i) { return xy[2 * i + 1]; };
    int top = 0, bottom = 0;
    for (int i = 1; i < count; i++) {
        if (Y(i) < Y(top)) top = i;
        if (Y(i) > Y(bottom)) bottom = i;
    }
    // An outline without height covers no row centre.
    if (!(Y(bottom) > Y(top))) return;

    // The two chains of edges from the top vertex down to the bottom one, walked a row at a time. Each
    // edge is taken from its upper end, so polygons sharing an edge compute the same x on every row.
    struct Chain {
        int at, step;
        float lowerY;
        Edge edge;
    };
    // The second chain goes backwards by stepping count - 1 and wrapping: with four corners, from
    // 0 to 3, 2, 1.
    Chain chains[2] = {{top, 1, Y(top), {}}, {top, count - 1, Y(top), {}}};
    // Rows whose centre (y + 0.5) lies in [top, bottom); columns likewise in [left, right).
    int y0 = firstCentre(Y(top), clipY0_, clipY1_);
    int y1 = firstCentre(Y(bottom), clipY0_, clipY1_);
    // Which chain is on the left follows from the winding, and holds on every row of a convex polygon.
    float area2 = 0;
    // For (0, 0), (2, 0), (2, 2) the sum is 4. Chain 0 then runs by way of (2, 0) down the right
    // side, so chain 1 is the left one.
    for (int i = 0; i < count; i++) {
        int j = (i + 1) % count;
        area2 += X(i) * Y(j) - X(j) * Y(i);
    }
    int left = area2 > 0 ? 1 : 0;  // y grows downwards: a positive area goes clockwise on screen
    for (int y = y0; y < y1; y++) {
        float yc = static_cast<float>(y) + 0.5f;
        float xs[2];
        for (int k = 0; k < 2; k++) {
            Chain& c = chains[k];
            // A row can pass several short edges, hence a loop. A horizontal edge moves the chain
            // on but sets no slope, which would divide by 0. lowerY starts at the top vertex, so
            // the first row loads a real edge before at() is used.
            while (c.lowerY <= yc && c.at != bottom) {
                int next = c.at + c.step;
                if (next >= count) next -= count;
                if (Y(next) > Y(c.at)) c.edge = Edge{X(c.at), Y(c.at), (X(next) - X(c.at)) / (Y(next) - Y(c.at))};
                c.lowerY = Y(next);
                c.at = next;
            }
            xs[k] = c.edge.at(yc);
        }
        int x0 = firstCentre(xs[left], clipX0_, clipX1_);
        int x1 = firstCentre(xs[1 - left], clipX0_, clipX1_);
        if (x0 < x1) span(buf_.pixels + static_cast<std::ptrdiff_t>(y) * buf_.pitch, yc, x0, x1);
    }
}

void SpanRaster::flatFill(const float* xy, int count, uint32_t color) {
    Rgba k = unpack(color);
    if (k.a == 0) return;
    // Opacity is decided once for the shape, so the inner loops carry no test for it.
    if (k.a == 255) {
        uint32_t px = xrgb(k.r, k.g, k.b);
        scan(xy, count, [px](uint32_t* row, float, int x0, int x1) { std::fill(row + x0, row + x1, px); });
        return;
    }
    uint32_t al = k.a, srcRB = xrgb(k.r, 0, k.b) * al, srcG = xrgb(0, k.g, 0) * al;
    scan(xy, count, [=](uint32_t* row, float, int x0, int x1) {
        for (int x = x0; x < x1; x++) row[x] = blend(row[x], srcRB, srcG, al);
    });
}

void SpanRaster::triangle(const Vertex& a, const Vertex& b, const Vertex& c, const TexelBuffer* texture) {
    const float xy[6] = {a.x, a.y, b.x, b.y, c.x, c.y};
    for (float v : xy)
        if (!std::isfinite(v)) return;
    float area2 = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    // Written as a negation so that a NaN area is turned away as well; the planes below divide by
    // area2.
    if (!(std::abs(area2) > 1e-12f)) return;
    bool flat = a.color == b.color && b.color == c.color;
    if (flat && !texture) {
        flatFill(xy, 3, a.color);
        return;
    }

    Plane pu, pv;
    if (texture) {
        float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
        pu = plane(a, b, c, a.u * w, b.u * w, c.u * w, area2);
        pv = plane(a, b, c, a.v * h, b.v * h, c.v * h, area2);
    }
    // Texel coordinates step in 16.16 fixed point along a span.
    auto fixed = [](float v) { return static_cast<int64_t>(within(v, -1.0e9f, 1.0e9f) * 65536.0f); };
    auto texel = [texture](int64_t u, int64_t v) {
        int tx = static_cast<int>(std::clamp<int64_t>(u >> 16, 0, texture->width - 1));
        int ty = static_cast<int>(std::clamp<int64_t>(v >> 16, 0, texture->height - 1));
        return texture->texels[static_cast<std::ptrdiff_t>(ty) * texture->pitch + tx];
    };

    if (flat) {
        // A picture in one tint: text, sprites.
        Rgba k = unpack(a.color);
        scan(xy, 3, [&](uint32_t* row, float yc, int x0, int x1) {
            float xc = static_cast<float>(x0) + 0.5f;
            // Each row starts from the exact plane value, so fixed-point error builds up only
            // along one span and not down the triangle.
            int64_t u = fixed(pu.at(xc, yc)), v = fixed(pv.at(xc, yc)), du = fixed(pu.dx), dv = fixed(pv.dx);
            if (texture->whiteMask) {
                uint32_t rb = xrgb(k.r, 0, k.b), g = xrgb(0, k.g, 0);
                for (int x = x0; x < x1; x++, u += du, v += dv) {
                    uint32_t ca = mul255(k.a, texel(u, v) >> 24);
                    // Full coverage is stored directly and zero coverage leaves the pixel alone,
                    // so only the partly covered edges of glyphs pay for blending.
                    if (ca == 255) row[x] = rb | g;
                    else if (ca > 0) row[x] = blend(row[x], rb * ca, g * ca, ca);
                }
                return;
            }
            for (int x = x0; x < x1; x++, u += du, v += dv) {
                uint32_t t = texel(u, v);
                uint32_t ca = mul255(k.a, t >> 24);
                if (ca == 0) continue;
                row[x] = blendPixel(row[x], mul255(k.r, (t >> 16) & 0xFF), mul255(k.g, (t >> 8) & 0xFF),
                                    mul255(k.b, t & 0xFF), ca);
            }
        });
        return;
    }

    // Colours differ at the corners (trails, particles): colour planes, and texels with a picture.
    Rgba ka = unpack(a.color), kb = unpack(b.color), kc = unpack(c.color);
    // Alpha gets its own plane beside the three colours, so a trail can fade out along its length
    // without its colour darkening.
    Plane col[4] = {plane(a, b, c, ka.r, kb.r, kc.r, area2), plane(a, b, c, ka.g, kb.g, kc.g, area2),
                    plane(a, b, c, ka.b, kb.b, kc.b, area2), plane(a, b, c, ka.a, kb.a, kc.a, area2)};
    scan(xy, 3, [&](uint32_t* row, float yc, int x0, int x1) {
        float xc = static_cast<float>(x0) + 0.5f;
        float val[4];
        for (int k = 0; k < 4; k++) val[k] = col[k].at(xc, yc);
        int64_t u = 0, v = 0, du = 0, dv = 0;
        if (texture) u = fixed(pu.at(xc, yc)), v = fixed(pv.at(xc, yc)), du = fixed(pu.dx), dv = fixed(pv.dx);
        for (int x = x0; x < x1; x++, u += du, v += dv) {
            uint32_t cr = channel(val[0]), cg = channel(val[1]), cb = channel(val[2]), ca = channel(val[3]);
            // Advanced only after the channels were read, so the first pixel uses the value at its
            // own centre.
            for (int k = 0; k < 4; k++) val[k] += col[k].dx;
            if (texture) {
                uint32_t t = texel(u, v);
                // The texel scales the interpolated colour channel by channel: white leaves it as
                // it is, black takes it to 0.
                cr = mul255(cr, (t >> 16) & 0xFF);
                cg = mul255(cg, (t >> 8) & 0xFF);
                cb = mul255(cb, t & 0xFF);
                ca = mul255(ca, t >> 24);
            }
            if (ca > 0) row[x] = blendPixel(row[x], cr, cg, cb, ca);
        }
    });
}

}  // namespace zv
