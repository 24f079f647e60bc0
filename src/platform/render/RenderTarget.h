#pragma once
// Where drawing goes: a window's GPU renderer, or our own span rasteriser on an XRGB8888 surface
// (headless runs, screenshots, windows without a GPU). Owns the textures made for it (text, pictures),
// so that each target has its own.
//
// Sections: creation · frame · geometry · textures · pixels.

#include "platform/render/DrawList.h"
#include "platform/core/Math.h"
#include "platform/render/Picture.h"
#include "platform/render/SpanRaster.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace zv {

// A picture or a text made for one target: a GPU texture, or its texels when the target draws in
// software. Released by the target that made it.
class Texture {
public:
    SDL_Texture* sdl = nullptr;
    SDL_Surface* surface = nullptr;
    bool whiteMask = false;  // software texels that are white but for their alpha (text)
    int width = 0;
    int height = 0;
    float svgScale = 0;  // the scale an SVG picture was rasterised at (SvgPicture); 0 for other pictures
    void release();
};

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class RenderTarget {
public:
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // A renderer for the window: accelerated with vsync, or software drawing copied to the window
    // where there is no GPU.
    static std::unique_ptr<RenderTarget> forWindow(SDL_Window* window, bool software = false);
    // Software drawing on an XRGB8888 surface of w x h pixels: the same bytes on every machine.
    static std::unique_ptr<RenderTarget> offscreen(int width, int height);

    // --- frame ---
    // Follows the window's size in pixels (a resize, full screen, a display's scale): the software
    // surface is made anew at it, which drops the cached textures. Call before reading the output's size
    // for a frame (clear() does it too); the GPU renderer follows on its own. Nothing off-screen.
    void fitWindow();
    int outputWidth() const;
    int outputHeight() const;
    // The largest 9:16 rectangle centred in the output (the playfield; bars around it).
    PixelRect playfield() const;
    // The playfield of an output of w x h pixels.
    static PixelRect playfieldIn(int w, int h);
    void clear(Color c);
    void fillRect(const PixelRect& r, Color c);
    void present();

    // --- geometry ---
    // Draws a sorted list: world space through its view onto the pixel rectangle.
    void draw(const DrawList& list, const PixelRect& viewport);
    // Draws a list whose coordinates are already pixels of the viewport, y down (interface drawing).
    void drawScreen(const DrawList& list, const PixelRect& viewport, float canvasScale);

    // --- textures ---
    // White text on transparent, to be tinted by the vertex colour; cached, evicted when unused.
    const Texture* text(const std::string& utf8, int pixelSize);
    // A PNG or SVG picture from the assets folder; nullptr (logged once) when it cannot be read. An SVG
    // is rasterised at svgScale() and again when that changes (a resized window). A path starting with
    // ShownPictures::PREFIX is a picture made while the game runs, nullptr while there is none.
    const Texture* image(const std::string& assetPath);
    // Takes a picture decoded elsewhere (a background load) as what image(assetPath) gives from now on,
    // replacing any; frees decoded. svgScale: the scale an SVG was rasterised at (0 for a PNG). False,
    // after a log line, when it cannot be used here.
    bool addImage(const std::string& assetPath, SDL_Surface* decoded, float svgScale = 0);
    // Decodes a picture file's bytes: a PNG, or for an SVG file (by assetPath's ending) the picture
    // rasterised at svgScale. Safe off the main thread once SDL_image has started (IMG_Init on the main
    // thread). nullptr, with the reason in error, when they are not a picture.
    static SDL_Surface* decodeImage(const std::string& bytes, std::string& error, const std::string& assetPath = {},
                                    float svgScale = 1);
    // The scale SVG pictures are rasterised at for this output's size now.
    float svgScale() const;
    // Drops cached texts not used for a while; the engine calls it once a frame.
    void endFrame();

    // --- pixels ---
    // The output's pixels as an XRGB8888 surface (caller frees with SDL_FreeSurface).
    SDL_Surface* readPixels() const;
    // The output's pixels inside r (clipped to it); empty when they cannot be read. A window's renderer
    // is read before present(), while it still holds the frame.
    Picture readPicture(const PixelRect& r) const;
    // Writes the output as a PNG. False, after a log line, on failure.
    bool savePng(const std::string& path) const;

    SDL_Renderer* sdl() const { return renderer_; }
    bool isSoftware() const { return software_; }

private:
    RenderTarget() = default;
    void submit(const DrawList& list, const DrawList::Item* begin, const DrawList::Item* end);
    // Fills the scratch arrays with the list's vertices in pixels.
    template <typename ToPixels>
    void convert(const DrawList& list, ToPixels toPixels);
    void drawBatches(const DrawList& list, const PixelRect& viewport);
    // (Re)creates the software surface and its renderer; cached textures are dropped.
    bool makeSurface(int width, int height);
    void dropTextures();
    // Makes out from source (which it frees): for this target's renderer, or as texels to rasterise.
    bool makeTexture(SDL_Surface* source, Texture& out);
    // Draws a batch into surface_ with our own spans (software drawing).
    void rasterise(const DrawList& list, const DrawList::Item* begin, const DrawList::Item* end);
    PixelBuffer pixels() const;  // surface_'s, locked by the caller where it must be

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // software drawing: off-screen, or a window without a GPU
    SDL_Window* window_ = nullptr;    // set when surface_ is copied to a window at present()
    PixelRect clip_;
    bool presentFailed_ = false;  // logged once until a frame is shown again
    int failedW_ = 0, failedH_ = 0;  // a window size no surface could be made for
    bool software_ = false;
    int64_t frame_ = 0;

    struct TextEntry {
        Texture texture;
        int64_t lastUsed = 0;
    };
    std::unordered_map<std::string, TextEntry> texts_;
    std::unordered_map<std::string, std::unique_ptr<Texture>> images_;
    // Textures of the pictures shown by name (ShownPictures), rebuilt when a picture changes.
    struct ShownPicture {
        std::unique_ptr<Texture> texture;
        uint64_t version = 0;
    };
    std::unordered_map<std::string, ShownPicture> pictures_;
    const Texture* shownPicture(const std::string& name);
    // Reads and decodes a picture file for this target; nullptr after a log line.
    std::unique_ptr<Texture> loadImage(const std::string& assetPath);
    // Scratch for SDL_RenderGeometry, kept to avoid allocation per frame.
    std::vector<float> xy_;
    std::vector<int> colors_;
    std::vector<float> uv_;
    std::vector<int> idx_;
};

}  // namespace zv
