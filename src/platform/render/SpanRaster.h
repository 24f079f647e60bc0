#pragma once
// Draws triangles straight into 32-bit XRGB pixels, one horizontal span per row: flat or per-vertex
// colours, and pictures (nearest texel, tinted by the vertex colour). SDL's software renderer visits
// every pixel of a triangle's bounding box and blends through a temporary surface, which made a frame
// of the game cost several times the clearing of it.
//
// Coverage follows the rule of pixel centres: a pixel is drawn when its centre lies inside the
// triangle or on a left or top edge, so triangles sharing an edge (the halves of a quad, the slices of
// a fan) draw each pixel once and a translucent quad shows no seam.

#include <cstdint>

namespace zv {

struct PixelBuffer {
    uint32_t* pixels = nullptr;
    int pitch = 0;  // in pixels
    int width = 0;
    int height = 0;
};

// A picture to sample: ARGB8888 texels.
struct TexelBuffer {
    const uint32_t* texels = nullptr;
    int pitch = 0;  // in texels
    int width = 0;
    int height = 0;
    bool whiteMask = false;  // every texel is white but for its alpha (text): only alpha is read
};

class SpanRaster {
public:
    // Drawing is limited to the half-open rectangle [x, x + w) x [y, y + h) and to the buffer.
    SpanRaster(const PixelBuffer& buffer, int clipX, int clipY, int clipW, int clipH);

    // xy: two floats per vertex, in pixels; colours: one SDL_Color (r, g, b, a bytes) per vertex;
    // uv: two floats per vertex, used with a picture (texture may be null); indices: three per
    // triangle, each below vertexCount. Colours blend as straight alpha over what is there.
    void triangles(const float* xy, const uint32_t* colors, const float* uv, const TexelBuffer* texture,
                   const int* indices, int indexCount);

    // A convex polygon, points in order around it (either way): one span per row however many sides.
    void convexPolygon(const float* xy, const uint32_t* colors, int count);
    // A picture on a quad (four corners in order, one tint) that is upright on the pixels at one texel
    // a pixel, as interface text and labels are: copied row by row. False, drawing nothing, for any
    // other quad, which then goes as triangles.
    bool blit(const float* xy, const float* uv, uint32_t color, const TexelBuffer& texture);
    // A rectangle of pixels in one colour (clears, camera backgrounds).
    void fillRect(int x, int y, int w, int h, uint32_t color);

private:
    struct Vertex {
        float x, y;
        uint32_t color;
        float u, v;
    };
    void triangle(const Vertex& a, const Vertex& b, const Vertex& c, const TexelBuffer* texture);
    // One colour over a convex polygon of count points (finite coordinates).
    void flatFill(const float* xy, int count, uint32_t color);
    // Calls span(row pointer, row centre y, x0, x1) for each row's covered run of pixels of a convex
    // polygon (finite coordinates).
    template <typename Span>
    void scan(const float* xy, int count, Span&& span);

    PixelBuffer buf_;
    int clipX0_, clipY0_, clipX1_, clipY1_;
};

}  // namespace zv
