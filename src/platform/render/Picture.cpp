#include "platform/render/Picture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstring>

namespace zv {

Picture::Picture(int width, int height) {
    if (width < 1 || height < 1) return;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
}

Picture Picture::fromSurface(SDL_Surface* surface) {
    if (!surface || surface->w < 1 || surface->h < 1) return {};
    SDL_Surface* xrgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0);
    if (!xrgb) return {};
    Picture p(xrgb->w, xrgb->h);
    SDL_LockSurface(xrgb);
    for (int y = 0; y < xrgb->h; y++)
        std::memcpy(&p.pixels_[static_cast<size_t>(y) * static_cast<size_t>(p.width_)],
                    static_cast<const uint8_t*>(xrgb->pixels) + static_cast<size_t>(y) * static_cast<size_t>(xrgb->pitch),
                    static_cast<size_t>(p.width_) * sizeof(uint32_t));
    SDL_UnlockSurface(xrgb);
    SDL_FreeSurface(xrgb);
    return p;
}

Picture Picture::crop(int x, int y, int w, int h) const {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // In 64 bits: a rectangle reaching past INT_MAX is clipped, not wrapped.
    const int x1 = static_cast<int>(std::min<int64_t>(int64_t{x} + w, width_));
    const int y1 = static_cast<int>(std::min<int64_t>(int64_t{y} + h, height_));
    if (x1 <= x0 || y1 <= y0) return {};
    Picture out(x1 - x0, y1 - y0);
    for (int row = y0; row < y1; row++)
        std::copy_n(&pixels_[static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(x0)],
                    out.width_, &out.pixels_[static_cast<size_t>(row - y0) * static_cast<size_t>(out.width_)]);
    return out;
}

std::string Picture::encodePng(std::string& error) const {
    error.clear();
    if (empty()) {
        error = "the picture is empty";
        return {};
    }
    // SDL only reads the words: the surface borrows them.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels_.data()), width_, height_, 32,
                                                        width_ * 4, SDL_PIXELFORMAT_RGB888);
    if (!s) {
        error = SDL_GetError();
        return {};
    }
    // Encoded in memory, so that the caller writes the file and sees every failure of the write: SDL_image
    // checks neither its writes nor the close, and a full disk would leave a cut picture behind a success.
    std::string png;
    SDL_RWops* out = SDL_AllocRW();
    int rc = -1;
    if (out) {
        out->type = SDL_RWOPS_UNKNOWN;
        out->hidden.unknown.data1 = &png;
        out->size = [](SDL_RWops* c) -> Sint64 { return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size()); };
        out->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
            Sint64 end = static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
            // Only "where am I" is answered: writing appends.
            return offset == 0 && whence != RW_SEEK_SET ? end : -1;
        };
        out->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        out->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
            static_cast<std::string*>(c->hidden.unknown.data1)->append(static_cast<const char*>(p), size * n);
            return n;
        };
        out->close = [](SDL_RWops* c) -> int {
            SDL_FreeRW(c);
            return 0;
        };
        rc = IMG_SavePNG_RW(s, out, 1);
    }
    SDL_FreeSurface(s);
    if (rc != 0) {
        error = out ? IMG_GetError() : SDL_GetError();
        return {};
    }
    return png;
}

}  // namespace zv
