#pragma once
// Where drawing goes: a window's renderer, or a software renderer on an XRGB8888 surface (headless runs,
// screenshots). Owns the textures made for it (text, pictures), so that each target has its own.
//
// Sections: creation · frame · geometry · textures · pixels.

#include "platform/DrawList.h"
#include "platform/Math.h"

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

class Texture {
public:
    SDL_Texture* sdl = nullptr;
    int width = 0;
    int height = 0;
};

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class RenderTarget {
public:
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // A renderer for the window: accelerated with vsync, or software where there is no GPU.
    static std::unique_ptr<RenderTarget> forWindow(SDL_Window* window);
    // A software renderer on an XRGB8888 surface of w x h pixels: the same bytes on every machine.
    static std::unique_ptr<RenderTarget> offscreen(int width, int height);

    // --- frame ---
    int outputWidth() const;
    int outputHeight() const;
    // The largest 9:16 rectangle centred in the output (the playfield; bars around it).
    PixelRect playfield() const;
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
    // A PNG from the assets folder; nullptr (logged once) when it cannot be read.
    const Texture* image(const std::string& assetPath);
    // Drops cached texts not used for a while; the engine calls it once a frame.
    void endFrame();

    // --- pixels ---
    // The output's pixels as an XRGB8888 surface (caller frees with SDL_FreeSurface).
    SDL_Surface* readPixels() const;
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

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // offscreen only
    bool software_ = false;
    int64_t frame_ = 0;

    struct TextEntry {
        Texture texture;
        int64_t lastUsed = 0;
    };
    std::unordered_map<std::string, TextEntry> texts_;
    std::unordered_map<std::string, std::unique_ptr<Texture>> images_;
    // Scratch for SDL_RenderGeometry, kept to avoid allocation per frame.
    std::vector<float> xy_;
    std::vector<int> colors_;
    std::vector<float> uv_;
    std::vector<int> idx_;
};

}  // namespace zv
