#pragma once
// Pixels held in memory, away from any renderer: a captured frame, a part of one, written as a PNG.
// XRGB8888 words (0x00RRGGBB), row by row from the top; copies are deep.

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

namespace zv {

class Picture {
public:
    // No pixels (empty()).
    Picture() = default;
    // width x height of black; a side below 1 gives an empty picture.
    Picture(int width, int height);
    // A copy of surface's pixels, in any format SDL converts; empty when it cannot (or null).
    static Picture fromSurface(SDL_Surface* surface);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    // 0x00RRGGBB; x and y inside the picture.
    uint32_t pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)]; }
    void setPixel(int x, int y, uint32_t xrgb) { pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = xrgb; }
    // The words, width() a row, for filling in place (a renderer's read).
    uint32_t* data() { return pixels_.data(); }
    const uint32_t* data() const { return pixels_.data(); }

    // The part of w x h at (x, y), clipped to the picture (empty when nothing of it is inside).
    Picture crop(int x, int y, int w, int h) const;
    // The picture as PNG bytes; empty, with the reason in error, when it cannot be encoded (or is empty).
    std::string encodePng(std::string& error) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};

}  // namespace zv
