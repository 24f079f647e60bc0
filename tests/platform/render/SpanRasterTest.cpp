// The software rasteriser on small pixel grids: which pixels a shape covers, that shared edges are drawn
// once, clipping and bad coordinates, blending, texels and colour gradients.

#include "platform/render/SpanRaster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace zv {
namespace {

// Every grid starts filled with this, so a pixel equal to BACK counts as untouched. The top byte
// is zero because the tests compare whole 32-bit words, and drawn pixels such as 0xFF0000 are
// expected with a zero top byte too.
constexpr uint32_t BACK = 0x000000FFu;  // xrgb blue

// Vertex colours are the bytes r, g, b, a in memory order, so they are copied into the word rather
// than shifted, and the number that results depends on the machine's byte order. Pixels and texels
// are written as numbers instead, 0xRRGGBB and 0xAARRGGBB, so the two forms must not be mixed.
uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    uint8_t bytes[4] = {r, g, b, a};
    uint32_t out;
    std::memcpy(&out, bytes, sizeof(out));
    return out;
}

struct Grid {
    int w, h;
    std::vector<uint32_t> px;
    Grid(int width, int height) : w(width), h(height), px(static_cast<size_t>(width * height), BACK) {}
    // Points into px without copying it, so the grid has to outlive every raster made from it and
    // px must not be resized meanwhile. The width appears twice because rows follow each other
    // without padding, as at() also assumes.
    PixelBuffer buffer() { return {px.data(), w, w, h}; }
    SpanRaster raster() { return SpanRaster(buffer(), 0, 0, w, h); }
    uint32_t at(int x, int y) const { return px[static_cast<size_t>(y * w + x)]; }
    int count(uint32_t value) const {
        int n = 0;
        for (uint32_t p : px) n += p == value;
        return n;
    }
};

TEST(SpanRasterTest, RectanglesCoverThePixelsWhoseCentresTheyContain) {
    struct Case {
        const char* what;
        float x0, y0, x1, y1;
        int covered;
    };
    // A pixel is covered when its centre, at .5, lies inside. From 2.5 to 6.5 the centres 2.5,
    // 3.5, 4.5 and 5.5 count and 6.5 does not, which makes 4 columns by 2 rows. From 2.51 to 6.49
    // only 3.5, 4.5 and 5.5 remain, in the single row at 4.5. The last case keeps columns 0 to 2
    // and rows 0 and 1.
    const Case cases[] = {
        {"integer edges", 2, 3, 6, 5, 8},
        {"edges through pixel centres: left/top in, right/bottom out", 2.5f, 3.5f, 6.5f, 5.5f, 8},
        {"just short of the centres", 2.51f, 3.51f, 6.49f, 5.49f, 3 * 1},
        {"thinner than a pixel, off the centres", 2.6f, 3.0f, 2.9f, 9.0f, 0},
        {"partly outside the grid", -5, -5, 3, 2, 6},
    };
    for (const Case& c : cases) {
        Grid g(16, 12);
        const float xy[8] = {c.x0, c.y0, c.x1, c.y0, c.x1, c.y1, c.x0, c.y1};
        const uint32_t colors[4] = {rgba(255, 0, 0, 255), rgba(255, 0, 0, 255), rgba(255, 0, 0, 255),
                                    rgba(255, 0, 0, 255)};
        g.raster().convexPolygon(xy, colors, 4);
        EXPECT_EQ(g.count(0xFF0000u), c.covered) << c.what;
    }
}

TEST(SpanRasterTest, TranslucentShapesDrawEachPixelOnceAcrossSharedEdges) {
    // A slanted quad as two triangles, and a 32-sided fan: any pixel drawn twice would be darker.
    const uint32_t half = rgba(255, 255, 255, 128);
    Grid quad(40, 40);
    const float q[8] = {3.3f, 2.1f, 35.7f, 6.4f, 31.2f, 37.9f, 1.8f, 30.6f};
    const uint32_t qc[4] = {half, half, half, half};
    // Both triangles use the diagonal from corner 0 to corner 2, the edge along which a wrong fill
    // rule would blend twice or leave a gap.
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    quad.raster().triangles(q, qc, nullptr, nullptr, idx, 6);

    Grid fan(40, 40), polygon(40, 40);
    std::vector<float> pts;
    std::vector<uint32_t> cols;
    std::vector<int> fanIdx;
    for (int i = 0; i < 32; i++) {
        float a = 2.0f * 3.14159265f * i / 32;
        pts.push_back(20.2f + 15.3f * std::cos(a));
        pts.push_back(19.7f + 15.3f * std::sin(a));
        cols.push_back(half);
        // Each triangle joins point 0 to two neighbouring rim points, so the fan has 30 triangles
        // and 29 inner edges, all meeting at point 0.
        if (i >= 2) fanIdx.insert(fanIdx.end(), {0, i - 1, i});
    }
    fan.raster().triangles(pts.data(), cols.data(), nullptr, nullptr, fanIdx.data(), static_cast<int>(fanIdx.size()));
    polygon.raster().convexPolygon(pts.data(), cols.data(), 32);

    for (const Grid* g : {&quad, &fan}) {
        uint32_t blended = 0;
        for (uint32_t p : g->px) {
            if (p == BACK) continue;
            // The first touched pixel sets the reference for the rest. If nothing was drawn,
            // blended stays 0 and the check after the loop fails, so an empty grid cannot pass.
            if (!blended) blended = p;
            ASSERT_EQ(p, blended) << "a pixel drawn twice or half-drawn";
        }
        EXPECT_EQ(blended, 0x8080FFu);  // white at 128/255 over pure blue
    }
    // Comparing whole grids also finds gaps along the fan's inner edges, which the one-colour
    // check above would miss because it skips background pixels.
    EXPECT_EQ(fan.px, polygon.px) << "a polygon covers what its fan covers";
}

TEST(SpanRasterTest, ClippingAndBadCoordinatesNeverWriteOutside) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float shapes[][6] = {
        {-1e30f, -1e30f, 1e30f, -1e30f, 0, 1e30f},  // far beyond the grid
        {nan, 1, 5, 5, 1, 5},
        {1, inf, 5, 5, 1, 5},
        {2, 2, 2, 2, 2, 2},           // a point
        {1, 1, 5, 5, 9, 9},           // a line
    };
    const uint32_t red = rgba(255, 0, 0, 255), colors[3] = {red, red, red};
    const int idx[3] = {0, 1, 2};
    for (const auto& s : shapes) {
        Grid g(12, 12);
        // The clip is given as x, y, width and height: columns 3 to 7 and rows 4 and 5 of a larger
        // grid. The untouched margin around it is what reveals a stray write.
        SpanRaster(g.buffer(), 3, 4, 5, 2).triangles(s, colors, nullptr, nullptr, idx, 3);
        for (int y = 0; y < g.h; y++)
            for (int x = 0; x < g.w; x++)
                if (x < 3 || x >= 8 || y < 4 || y >= 6) {
                    EXPECT_EQ(g.at(x, y), BACK) << x << "," << y;
                }
    }
    Grid g(12, 12);
    // The first shape encloses the whole clip, so all 5 * 2 = 10 pixels must be red. This shows
    // that extreme coordinates are clipped and not simply dropped, which the loop above would
    // accept.
    SpanRaster(g.buffer(), 3, 4, 5, 2).triangles(shapes[0], colors, nullptr, nullptr, idx, 3);
    EXPECT_EQ(g.count(0xFF0000u), 10) << "the huge triangle fills exactly the clip";

    // Texel coordinates and colour gradients that are not numbers (found by fuzzing: converting them
    // was undefined) draw something defined, inside the clip.
    const uint32_t texels[1] = {0xFFFFFFFFu};
    TexelBuffer tex{texels, 1, 1, 1, false};
    const float xy[6] = {0, 0, 12, 0, 0, 12}, nanUv[6] = {nan, 0, 1, inf, 0, 1};
    const uint32_t spread[3] = {rgba(255, 0, 0, 255), rgba(0, 255, 0, 10), rgba(0, 0, 255, 128)};
    // The triangle is only 1e-6 high, so red falls from 255 to 0 at a rate of about 2.5e8 a pixel.
    // Such a slope overflows easily when it is turned into fixed-point or integer steps.
    const float sliver[6] = {0, 0, 12, 1e-6f, 0, 1e-6f};
    Grid odd(12, 12);
    SpanRaster oddRaster(odd.buffer(), 3, 4, 5, 2);
    oddRaster.triangles(xy, colors, nanUv, &tex, idx, 3);
    oddRaster.triangles(sliver, spread, nullptr, nullptr, idx, 3);
    // A float cannot hold 1e30 + 1 apart from 1e30, so all four corners coincide, at a position
    // far beyond the range of an int. Whether blit() accepts the quad is left open; only the
    // pixels outside the clip are checked.
    const float farQuad[8] = {1e30f, 1e30f, 1e30f + 1, 1e30f, 1e30f + 1, 1e30f + 1, 1e30f, 1e30f + 1};
    const float quadUv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    oddRaster.blit(farQuad, quadUv, colors[0], tex);
    for (int y = 0; y < odd.h; y++)
        for (int x = 0; x < odd.w; x++)
            if (x < 3 || x >= 8 || y < 4 || y >= 6) {
                EXPECT_EQ(odd.at(x, y), BACK) << x << "," << y;
            }
}

TEST(SpanRasterTest, BlendsAsStraightAlphaAndFillsRectangles) {
    Grid g(4, 1);
    SpanRaster r = g.raster();
    r.fillRect(0, 0, 4, 1, rgba(200, 100, 50, 255));
    // 51 / 255 is exactly 0.2. The source colour is scaled by its alpha during the blend: adding
    // blue unscaled would give 40 + 255 and saturate, not 91.
    r.fillRect(1, 0, 2, 1, rgba(0, 0, 255, 51));  // 20 %
    r.fillRect(3, 0, 9, 9, rgba(9, 9, 9, 0));     // invisible, and past the edge
    EXPECT_EQ(g.at(0, 0), 0xC86432u);
    // 200 * 0.8 = 160, 100 * 0.8 = 80, 50 * 0.8 + 255 * 0.2 = 91
    EXPECT_EQ(g.at(1, 0), (160u << 16) | (80u << 8) | 91u);
    EXPECT_EQ(g.at(3, 0), 0xC86432u);
}

TEST(SpanRasterTest, PicturesSampleTheNearestTexelTintedByTheVertexColour) {
    // A 2 x 2 picture over an 8 x 8 quad: each texel covers a 4 x 4 quarter.
    const uint32_t texels[4] = {0xFFFF0000u, 0xFF00FF00u, 0x800000FFu, 0x00FFFFFFu};
    TexelBuffer tex{texels, 2, 2, 2, false};
    const float xy[8] = {0, 0, 8, 0, 8, 8, 0, 8}, uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    // The second tint halves green alone: 255 * 128 / 255 = 0x80. The red and blue texels
    // therefore have to come out the same under both tints.
    const uint32_t tint = rgba(255, 255, 255, 255), half = rgba(255, 128, 255, 255);
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    for (uint32_t colour : {tint, half}) {
        Grid g(8, 8);
        const uint32_t colors[4] = {colour, colour, colour, colour};
        g.raster().triangles(xy, colors, uv, &tex, idx, 6);
        // Pixel (1, 1) has its centre at 1.5 / 8 of the width, which is 0.375 texels and so column
        // 0. Pixel (6, 2) lies at 1.625 texels across and 0.625 down: column 1, row 0, the green
        // one.
        EXPECT_EQ(g.at(1, 1), 0xFF0000u);
        EXPECT_EQ(g.at(6, 2), colour == tint ? 0x00FF00u : 0x008000u);
        EXPECT_EQ(g.at(2, 6), 0x0000FFu) << "blue at half alpha over blue";
        EXPECT_EQ(g.at(6, 6), BACK) << "a transparent texel leaves the pixel";
    }

    // Text is white with alpha: the fast path reads only alpha and gives what the general one gives.
    const uint32_t mask[4] = {0xFFFFFFFFu, 0x80FFFFFFu, 0x00FFFFFFu, 0x40FFFFFFu};
    Grid general(8, 8), fast(8, 8);
    const uint32_t tinted = rgba(250, 200, 40, 200), colors[4] = {tinted, tinted, tinted, tinted};
    // The two buffers differ only in the last flag, which promises that every texel is white. The
    // mask keeps that promise even where alpha is 0, so ignoring its colour channels loses
    // nothing.
    TexelBuffer plain{mask, 2, 2, 2, false}, white{mask, 2, 2, 2, true};
    general.raster().triangles(xy, colors, uv, &plain, idx, 6);
    fast.raster().triangles(xy, colors, uv, &white, idx, 6);
    EXPECT_EQ(general.px, fast.px);
}

TEST(SpanRasterTest, UprightPicturesAtOneTexelAPixelAreCopiedAsTrianglesWouldDrawThem) {
    // A 5 x 3 picture of every kind of texel, at a fractional offset, the right way up and flipped.
    const uint32_t texels[15] = {0xFFFF0000u, 0x80FFFFFFu, 0x00000000u, 0xFF00FF00u, 0x40FFFFFFu,
                                 0xFFFFFFFFu, 0x10203040u, 0xC0112233u, 0xFF000000u, 0x01FFFFFFu,
                                 0x80808080u, 0xFFFFFFFFu, 0x7F00FFFFu, 0x00FFFFFFu, 0xFF123456u};
    TexelBuffer tex{texels, 5, 5, 3, false};
    const uint32_t tint = rgba(200, 150, 100, 180), colors[4] = {tint, tint, tint, tint};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    // The quad is 5 x 3 pixels, the size of the picture, which gives one texel a pixel. Its edges
    // fall between centres: columns 2 to 6 and rows 2 to 4 are covered, since 2.5 is the first
    // centre past both 2.3 and 1.6.
    const float xy[8] = {2.3f, 1.6f, 7.3f, 1.6f, 7.3f, 4.6f, 2.3f, 4.6f};
    // Upright, mirrored left to right (u runs from 1 to 0), and upside down (v runs from 1 to 0).
    const float uvs[][8] = {{0, 0, 1, 0, 1, 1, 0, 1}, {1, 0, 0, 0, 0, 1, 1, 1}, {0, 1, 1, 1, 1, 0, 0, 0}};
    for (const auto& uv : uvs) {
        Grid copied(10, 6), drawn(10, 6);
        EXPECT_TRUE(copied.raster().blit(xy, uv, tint, tex));
        drawn.raster().triangles(xy, colors, uv, &tex, idx, 6);
        EXPECT_EQ(copied.px, drawn.px);
        // Two empty grids would also be equal, so at least one of the 60 pixels has to have
        // changed.
        EXPECT_LT(copied.count(BACK), 60) << "something was drawn";
    }
    // Turned or scaled pictures are left to the triangles.
    const float turned[8] = {2, 1, 7, 1.5f, 6.5f, 4.5f, 1.5f, 4};
    const float twice[8] = {0, 0, 10, 0, 10, 6, 0, 6};
    Grid g(10, 6);
    EXPECT_FALSE(g.raster().blit(turned, uvs[0], tint, tex));
    EXPECT_FALSE(g.raster().blit(twice, uvs[0], tint, tex));
    // A refusal must leave the pixels alone, because a caller that then draws the triangles would
    // otherwise blend the picture twice.
    EXPECT_EQ(g.count(BACK), 60);
}

TEST(SpanRasterTest, CornerColoursBlendAcrossTheShape) {
    // A horizontal strip from opaque red on the left to opaque green on the right (a trail's fade).
    Grid g(101, 1);
    // With 101 columns the centre of pixel 50 is at 50.5, exactly halfway, where both channels are
    // near 127.5. The diagonal shared by the two triangles crosses the row at that same point, so
    // the left half comes from one triangle and the right half from the other, and their gradients
    // have to agree.
    const float xy[8] = {0, 0, 101, 0, 101, 1, 0, 1};
    const uint32_t red = rgba(255, 0, 0, 255), green = rgba(0, 255, 0, 255);
    const uint32_t colors[4] = {red, green, green, red};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    g.raster().triangles(xy, colors, nullptr, nullptr, idx, 6);
    EXPECT_GE((g.at(0, 0) >> 16) & 0xFF, 250u);
    EXPECT_GE((g.at(100, 0) >> 8) & 0xFF, 250u);
    uint32_t mid = g.at(50, 0);
    EXPECT_NEAR(static_cast<int>((mid >> 16) & 0xFF), 128, 3);
    EXPECT_NEAR(static_cast<int>((mid >> 8) & 0xFF), 128, 3);
}

}  // namespace
}  // namespace zv
