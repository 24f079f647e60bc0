// Fuzzes reading SVG pictures: our reader of the root element's size, then SDL_image's rasteriser at
// the size it gives, for any text and scale. A picture that is not one is an error, never a crash, and
// whatever size a file claims, the raster stays within SvgPicture::MAX_SIDE a side.

#include "platform/render/SvgPicture.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>

// SDL keeps a small block of its own (16 bytes) from the first picture it reads to the end of the
// program; the leak check would take it for the first input's, so it passes over SDL's blocks.
extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL2-2.0.so\nleak:libSDL2_image"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks a scale across and beyond the range the game asks for.
    const float scale = 0.05f + data[0] / 40.0f;
    const std::string svg(reinterpret_cast<const char*>(data + 1), size - 1);
    float w = 0, h = 0;
    if (zv::SvgPicture::ownSize(svg, w, h) && !(w > 0 && h > 0)) __builtin_trap();
    std::string error;
    SDL_Surface* s = zv::SvgPicture::rasterise(svg, scale, error);
    if (s) {
        if (s->w < 1 || s->h < 1 || s->w > zv::SvgPicture::MAX_SIDE || s->h > zv::SvgPicture::MAX_SIDE)
            __builtin_trap();
        SDL_FreeSurface(s);
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
