#pragma once
// Pictures authored as SVG, rasterised (SDL_image's built-in SVG reader) at the size the output wants:
// one file serves the world's sprites and the interface's images, sharp on any window from 360x640 to
// HiDPI, and editable in any vector editor.
//
// A picture's own size (the root's width and height, else its viewBox) is its size on an output 960
// pixels high; other outputs scale it by their height, in steps of SCALE_STEP so that a window dragged
// to a new size re-rasterises only now and then.

#include <string>
#include <string_view>

struct SDL_Surface;

namespace zv {

class SvgPicture {
public:
    static constexpr int REFERENCE_HEIGHT = 960;
    static constexpr float MIN_SCALE = 0.25f;
    static constexpr float MAX_SCALE = 4.0f;
    static constexpr float SCALE_STEP = 0.125f;
    // The largest side rasterised, whatever a file claims: a picture never costs more than 64 MB.
    static constexpr int MAX_SIDE = 4096;

    // Whether a picture's path names an SVG file (by its ending, in any case).
    static bool isSvgPath(std::string_view path);
    // The scale at which pictures are rasterised for an output outputHeight pixels high.
    static float scaleFor(int outputHeight);
    // The picture's own size in pixels from its root element; false when it gives none that is usable.
    static bool ownSize(std::string_view svg, float& width, float& height);
    // The own size of the SVG picture at assetPath in interface canvas units (Gui::CANVAS_HEIGHT high
    // screens), for laying out a picture at its drawn size; 0 x 0 for another kind of file, a missing
    // or a size-less one.
    static void canvasSize(const std::string& assetPath, float& width, float& height);
    // Rasterises svg's text at scale; nullptr, with the reason in error, when it is not a picture (a
    // root element without a size is not). Safe on any thread.
    static SDL_Surface* rasterise(const std::string& svg, float scale, std::string& error);
};

}  // namespace zv
