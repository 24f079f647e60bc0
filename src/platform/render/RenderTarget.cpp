/*
 * Draws lists of triangles either through an SDL renderer or, when surface_ is set, through
 * SpanRaster straight into that surface's memory, which present() copies to the window if there is
 * one. A draw call converts the vertices into xy_, uv_ and colors_, drawBatches() cuts the items
 * into runs of one texture, and submit() sends each run down one of the two paths. makeTexture()
 * builds textures in the form the current path reads; three maps cache them, and they are released
 * by hand because Texture has no freeing destructor. Replacing the software surface empties those
 * caches, so the size is settled before a frame's textures are fetched.
 */
#include "platform/render/RenderTarget.h"

#include "platform/core/Assets.h"
#include "platform/render/Font.h"
#include "platform/core/Log.h"
#include "platform/core/OutputFile.h"
#include "platform/render/ShownPictures.h"
#include "platform/render/SpanRaster.h"
#include "platform/render/SvgPicture.h"
#include "platform/core/Json.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace zv {

namespace {
// A text goes once more than this many frames have passed since its last use. endFrame() looks
// only at multiples of 30, so a text last used in frame 1 survives frame 120 (119 frames old) and
// goes at frame 150.
constexpr int64_t TEXT_KEEP_FRAMES = 120;
}

// Textures go first, because destroying an SDL renderer also frees its textures and release()
// would then touch dead pointers. The surface goes last, since the software renderer draws into
// it.
RenderTarget::~RenderTarget() {
    dropTextures();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

std::unique_ptr<RenderTarget> RenderTarget::forWindow(SDL_Window* window, bool software) {
    std::unique_ptr<RenderTarget> t(new RenderTarget());
    if (!software)
        t->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!t->renderer_) {
        // Without a GPU the frame is drawn on our own surface and copied to the window when presented:
        // the same fast path as off-screen drawing.
        if (software) Log::info("renderer: drawing in software, as asked");
        else Log::info("renderer: no accelerated renderer ({}), drawing in software", SDL_GetError());
        // Set only on the software path: a non-null window_ is what makes fitWindow() follow the
        // window and present() copy surface_ to it.
        t->window_ = window;
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(window, &w, &h);
        // A side of 0 is raised to 1 so that a surface can still be made; fitWindow() takes the
        // real size once it is positive.
        if (!t->makeSurface(std::max(w, 1), std::max(h, 1))) return nullptr;
        return t;
    }
    SDL_SetRenderDrawBlendMode(t->renderer_, SDL_BLENDMODE_BLEND);
    return t;
}

std::unique_ptr<RenderTarget> RenderTarget::offscreen(int width, int height) {
    std::unique_ptr<RenderTarget> t(new RenderTarget());
    if (!t->makeSurface(width, height)) return nullptr;
    return t;
}

// Builds the new surface and renderer completely before touching the old pair, so returning false
// leaves the target as it was.
bool RenderTarget::makeSurface(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        // What was there stays: a failed resize keeps drawing at the old size.
        Log::error("renderer: cannot create a {}x{} software surface: {}", width, height, SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return false;
    }
    // Textures belong to the renderer they were made for.
    dropTextures();
    // The old renderer goes before the surface it draws into.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = surface;
    renderer_ = renderer;
    software_ = true;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
}

// The maps own the Texture objects, so pointers handed out earlier by text() and image() dangle
// after this call.
void RenderTarget::dropTextures() {
    for (auto& [k, p] : pictures_)
        if (p.texture) p.texture->release();
    pictures_.clear();
    for (auto& [k, e] : texts_) e.texture.release();
    // A null entry records a picture that failed to load; clearing the map lets it be tried again.
    for (auto& [k, t] : images_)
        if (t) t->release();
    texts_.clear();
    images_.clear();
}

int RenderTarget::outputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int RenderTarget::outputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

PixelRect RenderTarget::playfield() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return playfieldIn(w, h);
}

// An output of 1920 x 1080 would need a height of 3413 at full width, so the height becomes 1080,
// the width 607.5 rounded to 608, and x is (1920 - 608) / 2 = 656. An output of 540 x 1200 keeps
// its width, takes 960 rows and starts at y = 120.
PixelRect RenderTarget::playfieldIn(int w, int h) {
    // 9:16, as large as fits.
    int pw = w, ph = static_cast<int>(std::lround(w * 16.0 / 9.0));
    if (ph > h) {
        ph = h;
        pw = static_cast<int>(std::lround(h * 9.0 / 16.0));
    }
    return {(w - pw) / 2, (h - ph) / 2, pw, ph};
}

namespace {
// An SDL_Color's bytes (r, g, b, a) as one word.
int packColor(const Color& c) {
    SDL_Color s{Color::toByte(c.r), Color::toByte(c.g), Color::toByte(c.b), Color::toByte(c.a)};
    int out;
    static_assert(sizeof(out) == sizeof(s));
    std::memcpy(&out, &s, sizeof(out));
    return out;
}
}  // namespace

PixelBuffer RenderTarget::pixels() const {
    // SDL gives the pitch in bytes; the raster steps in 32-bit words.
    return {static_cast<uint32_t*>(surface_->pixels), surface_->pitch / 4, surface_->w, surface_->h};
}

void RenderTarget::fitWindow() {
    if (!window_) return;
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    // A size of 0 is ignored, so the old surface stays until the window reports a real size again.
    bool resized = w > 0 && h > 0 && (w != surface_->w || h != surface_->h);
    // Only the last failed size is remembered: another size is tried at once, and success replaces
    // the surface and drops the cached textures.
    if (resized && !(w == failedW_ && h == failedH_) && !makeSurface(w, h)) {
        failedW_ = w;  // tried once; not again every frame
        failedH_ = h;
    }
}

void RenderTarget::clear(Color c) {
    fitWindow();
    if (surface_) {
        // The given alpha is replaced by 1, so the old frame cannot show through; the GPU path
        // below passes 255 for the same reason.
        fillRect({0, 0, surface_->w, surface_->h}, c.withAlpha(1));
        return;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, Color::toByte(c.r), Color::toByte(c.g), Color::toByte(c.b), 255);
    SDL_RenderClear(renderer_);
}

void RenderTarget::fillRect(const PixelRect& r, Color c) {
    if (surface_) {
        // SDL's software fill writes past the cache, so the drawing after it would start from memory.
        if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return;
        // The clip is the whole surface, not the clip_ left by the last batch, so areas outside
        // the playfield can be filled too.
        SpanRaster(pixels(), 0, 0, surface_->w, surface_->h)
            .fillRect(r.x, r.y, r.w, r.h, static_cast<uint32_t>(packColor(c)));
        if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
        return;
    }
    SDL_Rect rect{r.x, r.y, r.w, r.h};
    uint8_t a = Color::toByte(c.a);
    SDL_SetRenderDrawColor(renderer_, Color::toByte(c.r), Color::toByte(c.g), Color::toByte(c.b), a);
    // An opaque fill needs no blending; the software renderer's blended fill costs four times as much.
    if (a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // Blending is switched off only around this call. The other drawing relies on finding
    // SDL_BLENDMODE_BLEND set on the renderer.
    SDL_RenderFillRect(renderer_, &rect);
    if (a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void RenderTarget::present() {
    // SDL queues render commands, so in software this also flushes those made through sdl() into
    // surface_ before it is copied below.
    SDL_RenderPresent(renderer_);
    if (!window_) return;
    // Fetched for each frame rather than kept, because SDL invalidates a window's surface when the
    // window is resized.
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    bool shown = screen && SDL_BlitSurface(surface_, nullptr, screen, nullptr) == 0 &&
                 SDL_UpdateWindowSurface(window_) == 0;
    // Logs only on the change from shown to not shown; a frame that gets through rearms the
    // message.
    if (!shown && !presentFailed_) Log::warn("renderer: cannot show the frame in the window: {}", SDL_GetError());
    presentFailed_ = !shown;
}

// The items from begin up to end must share one texture, since only begin's is looked at;
// drawBatches() cuts the runs that way.
void RenderTarget::submit(const DrawList& list, const DrawList::Item* begin, const DrawList::Item* end) {
    // xy_ already holds pixel positions for all of the list's vertices.
    if (surface_) {
        rasterise(list, begin, end);
        return;
    }
    idx_.clear();
    const auto& indices = list.indices();
    for (const DrawList::Item* it = begin; it != end; ++it)
        for (uint32_t i = 0; i < it->indexCount; i++)
            idx_.push_back(static_cast<int>(it->firstVertex) + indices[it->firstIndex + i]);
    if (idx_.empty()) return;
    SDL_Texture* tex = begin->texture ? begin->texture->sdl : nullptr;
    SDL_RenderGeometryRaw(renderer_, tex, xy_.data(), sizeof(float) * 2,
                          reinterpret_cast<const SDL_Color*>(colors_.data()), sizeof(int), uv_.data(),
                          sizeof(float) * 2, static_cast<int>(xy_.size() / 2), idx_.data(),
                          static_cast<int>(idx_.size()), sizeof(int));
}

void RenderTarget::rasterise(const DrawList& list, const DrawList::Item* begin, const DrawList::Item* end) {
    TexelBuffer texels;
    if (const Texture* texture = begin->texture) {
        SDL_Surface* t = texture->surface;
        // A texture without texels in memory cannot be read by the raster, so its run draws
        // nothing.
        if (!t) return;
        texels = {static_cast<const uint32_t*>(t->pixels), t->pitch / 4, t->w, t->h, texture->whiteMask};
    }
    if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return;
    SpanRaster raster(pixels(), clip_.x, clip_.y, clip_.w, clip_.h);
    const auto* colors = reinterpret_cast<const uint32_t*>(colors_.data());
    // Each item takes the first path that fits: an untextured convex outline is filled whole, a
    // textured one with four corners in one tint tries blit(), and the rest goes to triangles().
    // When blit() returns false it has written nothing, so falling through does not draw the item
    // twice. Pointers start at the item's first vertex, so its indices are used without an offset.
    for (const DrawList::Item* it = begin; it != end; ++it) {
        size_t v = it->firstVertex;
        // A polygon fills row by row as a whole, rather than as the thin slices of its fan.
        if (it->convex && !begin->texture)
            raster.convexPolygon(&xy_[2 * v], &colors[v], static_cast<int>(it->vertexCount));
        else if (it->convex && it->vertexCount == 4 && colors[v] == colors[v + 1] && colors[v] == colors[v + 2] &&
                 colors[v] == colors[v + 3] && raster.blit(&xy_[2 * v], &uv_[2 * v], colors[v], texels))
            continue;
        else
            raster.triangles(&xy_[2 * v], &colors[v], &uv_[2 * v], begin->texture ? &texels : nullptr,
                             &list.indices()[it->firstIndex], static_cast<int>(it->indexCount));
    }
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
}

void RenderTarget::drawBatches(const DrawList& list, const PixelRect& vp) {
    SDL_Rect clip{vp.x, vp.y, vp.w, vp.h};
    // The clip is kept twice: clip_ for our own spans, the renderer's for SDL's drawing.
    clip_ = vp;
    SDL_RenderSetClipRect(renderer_, &clip);
    const auto& items = list.items();
    // Consecutive items with the same texture go to SDL in one call.
    size_t start = 0;
    // Running i up to the size itself closes the last run. For textures A, A, B the runs are 0 to
    // 2, sent at i = 2, and 2 to 3, sent at i = 3; an empty list does not enter the loop.
    for (size_t i = 1; i <= items.size(); i++) {
        if (i == items.size() || items[i].texture != items[start].texture) {
            // The end pointer is computed from the first item, because items[i] does not exist
            // when i equals the size.
            if (start < items.size()) submit(list, &items[start], &items[0] + i);
            start = i;
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// The three arrays stay parallel, with one entry per vertex of this list, and hold until the next
// call. drawBatches() must therefore follow with the same list.
template <typename ToPixels>
void RenderTarget::convert(const DrawList& list, ToPixels toPixels) {
    const auto& verts = list.vertices();
    xy_.resize(verts.size() * 2);
    uv_.resize(verts.size() * 2);
    colors_.resize(verts.size());
    for (size_t i = 0; i < verts.size(); i++) {
        Vec2 p = toPixels(verts[i].position);
        xy_[i * 2] = p.x;
        xy_[i * 2 + 1] = p.y;
        uv_[i * 2] = verts[i].uv.x;
        uv_[i * 2 + 1] = verts[i].uv.y;
        colors_[i] = packColor(verts[i].color);
    }
}

void RenderTarget::draw(const DrawList& list, const PixelRect& vp) {
    const CameraView& v = list.view();
    // Pixels per world unit: a viewport 1000 pixels high with a halfHeight of 5 gives 100.
    // halfHeight must not be 0.
    float ppu = vp.h / (2.0f * v.halfHeight);
    float cx = vp.x + vp.w * 0.5f, cy = vp.y + vp.h * 0.5f;
    // Turning the camera one way turns the world the other way on screen, hence the negated angle.
    float c = std::cos(-v.rotation * DEG2RAD), s = std::sin(-v.rotation * DEG2RAD);
    convert(list, [&](Vec2 w) {
        float dx = w.x - v.center.x, dy = w.y - v.center.y;
        // World y points up and pixel y down, so the vertical part is subtracted. At 100 pixels
        // per unit and no rotation, a point one unit above the view's centre lands 100 pixels
        // above cy.
        return Vec2{cx + (dx * c - dy * s) * ppu, cy - (dx * s + dy * c) * ppu};
    });
    drawBatches(list, vp);
}

void RenderTarget::drawScreen(const DrawList& list, const PixelRect& vp, float canvasScale) {
    // With a scale of 2 and a viewport starting at x = 100, a point at x = 10 lands on pixel 120.
    convert(list, [&](Vec2 p) { return Vec2{vp.x + p.x * canvasScale, vp.y + p.y * canvasScale}; });
    drawBatches(list, vp);
}

// The returned pointer stays good while other texts are added, because unordered_map does not move
// its elements. It ends when endFrame() evicts the entry or the caches are dropped, so fetch it
// again each frame.
const Texture* RenderTarget::text(const std::string& utf8, int pixelSize) {
    if (utf8.empty()) return nullptr;
    // Clamped before the key is built, so requests for 600 and 512 share one entry.
    pixelSize = std::clamp(pixelSize, 6, 512);
    // The separator keeps size and text apart: without it, size 12 with "34" and size 123 with "4"
    // would both give "1234".
    std::string key = std::to_string(pixelSize) + '\x1f' + utf8;
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.texture;
    }
    TTF_Font* font = Font::atSize(pixelSize);
    // Failures are not cached; the same text is tried again on the next call.
    if (!font) return nullptr;
    SDL_Surface* surf = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surf) return nullptr;
    TextEntry e;
    e.lastUsed = frame_;
    if (!makeTexture(surf, e.texture)) return nullptr;
    // The entry is copied, which copies only the pointers inside Texture. Nothing is freed when e
    // goes out of scope, so the map's entry becomes the one owner.
    auto [ins, ok] = texts_.emplace(std::move(key), e);
    return &ins->second.texture;
}

// Takes ownership of source and frees it on success and on failure alike, so callers must not use
// it afterwards. source must not be null, as its size is read at once.
bool RenderTarget::makeTexture(SDL_Surface* source, Texture& out) {
    out.width = source->w;
    out.height = source->h;
    if (surface_) {
        // Drawn by our own spans: the texels stay in memory, in the one format they read.
        out.surface = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(source);
        if (!out.surface) return false;
        out.whiteMask = true;
        // Looks for a visible texel that is not white and stops at the first. 0x80FFFFFF passes,
        // 0x00123456 passes because its alpha is 0, and 0xFF000000 ends the search with false.
        // Rows are reached through the pitch, as they may be padded.
        for (int y = 0; y < out.surface->h && out.whiteMask; y++) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(out.surface->pixels) +
                                                                static_cast<ptrdiff_t>(y) * out.surface->pitch);
            for (int x = 0; x < out.surface->w && out.whiteMask; x++)
                out.whiteMask = (row[x] >> 24) == 0 || (row[x] & 0xFFFFFFu) == 0xFFFFFFu;
        }
        return true;
    }
    out.sdl = SDL_CreateTextureFromSurface(renderer_, source);
    SDL_FreeSurface(source);
    if (!out.sdl) return false;
    SDL_SetTextureBlendMode(out.sdl, SDL_BLENDMODE_BLEND);
    return true;
}

// The pointers are cleared, so calling this twice frees nothing twice.
void Texture::release() {
    if (sdl) SDL_DestroyTexture(sdl);
    if (surface) SDL_FreeSurface(surface);
    sdl = nullptr;
    surface = nullptr;
}

const Texture* RenderTarget::shownPicture(const std::string& name) {
    uint64_t version = 0;
    const Picture* picture = ShownPictures::find(name, version);
    // Creates an empty slot for a name seen for the first time, even if there is no picture under
    // it yet.
    auto& slot = pictures_[name];
    if (!picture) {
        if (slot.texture) slot.texture->release();
        slot = {};
        return nullptr;
    }
    // An unchanged version means the texels are still those of the stored picture, so nothing is
    // uploaded again.
    if (slot.texture && slot.version == version) return slot.texture.get();
    // The words are 0x00RRGGBB, as SDL's RGB888 lays them out.
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(picture->data()), picture->width(),
                                                           picture->height(), 32, picture->width() * 4,
                                                           SDL_PIXELFORMAT_RGB888);
    auto t = std::make_unique<Texture>();
    // makeTexture copies the pixels and frees the view.
    const bool made = view && makeTexture(view, *t);
    // The old texture goes even when the new one could not be made, so a replaced picture is not
    // shown as if it were current. The empty slot makes the next call try again.
    if (slot.texture) slot.texture->release();
    slot = {};
    if (!made) {
        Log::error("renderer: the picture '{}' cannot be shown: {}", name, SDL_GetError());
        return nullptr;
    }
    slot.texture = std::move(t);
    slot.version = version;
    return slot.texture.get();
}

float RenderTarget::svgScale() const { return SvgPicture::scaleFor(outputHeight()); }

std::unique_ptr<Texture> RenderTarget::loadImage(const std::string& assetPath) {
    const std::string file = Assets::path(assetPath);
    SDL_Surface* surf = nullptr;
    const bool svg = SvgPicture::isSvgPath(assetPath);
    // A scale of 0 marks a picture that is not an SVG, which image() then leaves alone when the
    // output's size changes.
    const float scale = svg ? svgScale() : 0;
    if (svg) {
        std::optional<std::string> bytes = readTextFile(file);
        std::string error = bytes ? "" : "no such file";
        if (bytes) surf = SvgPicture::rasterise(*bytes, scale, error);
        if (!surf) {
            Log::error("{}: picture cannot be read: {}", file, error);
            return nullptr;
        }
    } else {
        surf = IMG_Load(file.c_str());
        if (!surf) {
            Log::error("{}: picture cannot be read: {}", file, IMG_GetError());
            return nullptr;
        }
    }
    auto t = std::make_unique<Texture>();
    if (!makeTexture(surf, *t)) {
        Log::error("{}: picture cannot be used: {}", file, SDL_GetError());
        return nullptr;
    }
    t->svgScale = scale;
    return t;
}

const Texture* RenderTarget::image(const std::string& assetPath) {
    if (assetPath.rfind(ShownPictures::PREFIX, 0) == 0)
        return shownPicture(assetPath.substr(std::char_traits<char>::length(ShownPictures::PREFIX)));
    auto it = images_.find(assetPath);
    if (it != images_.end()) {
        Texture* t = it->second.get();
        // Returned as it is: a remembered failure (null), a picture that is not an SVG, or an SVG
        // whose scale still fits.
        if (!t || t->svgScale == 0 || t->svgScale == svgScale()) return t;
        // The output changed size since it was rasterised: drawn anew for it (in the same Texture, which
        // this frame's draw lists may hold already), or kept as it was.
        if (std::unique_ptr<Texture> fresh = loadImage(assetPath)) {
            // The old texture must be released before the copy overwrites its pointers, or nothing
            // could free it any more.
            t->release();
            *t = *fresh;  // takes over its SDL texture or texels: Texture frees nothing when it goes
        } else {
            t->svgScale = svgScale();  // not tried again until the size changes once more
        }
        return t;
    }
    std::unique_ptr<Texture> t = loadImage(assetPath);
    const Texture* raw = t.get();
    // A failed load is stored as null, so the file is not read, nor the failure logged, at each
    // draw.
    images_[assetPath] = std::move(t);
    return raw;
}

// decoded belongs to this call from the start, since makeTexture() frees it either way. A failure
// leaves the picture already stored under this path in place.
bool RenderTarget::addImage(const std::string& assetPath, SDL_Surface* decoded, float svgScale) {
    if (!decoded) return false;
    auto t = std::make_unique<Texture>();
    if (!makeTexture(decoded, *t)) {
        Log::error("{}: picture cannot be used: {}", Assets::path(assetPath), SDL_GetError());
        return false;
    }
    t->svgScale = svgScale;
    auto& slot = images_[assetPath];
    // Unlike the redrawing in image(), this replaces the Texture object itself, so pointers
    // fetched earlier for this path must not be used afterwards.
    if (slot) slot->release();
    slot = std::move(t);
    return true;
}

SDL_Surface* RenderTarget::decodeImage(const std::string& bytes, std::string& error, const std::string& assetPath,
                                       float svgScale) {
    if (SvgPicture::isSvgPath(assetPath)) return SvgPicture::rasterise(bytes, svgScale, error);
    // SDL_RWFromConstMem takes its length as an int, so a larger size would not survive the cast
    // below.
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = "larger than 2 GB";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close rw itself, also when decoding fails.
    SDL_Surface* surf = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surf) error = IMG_GetError();
    return surf;
}

void RenderTarget::endFrame() {
    frame_++;
    // Sweeping the whole map only at every 30th frame spreads its cost; a text may therefore
    // outlive its limit by up to 29 frames.
    if (frame_ % 30 != 0) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > TEXT_KEEP_FRAMES) {
            it->second.texture.release();
            // erase() returns the next element, as the iterator to the erased one is no longer
            // valid.
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Surface* RenderTarget::readPixels() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    if (!out) return nullptr;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, out->pixels, out->pitch) != 0) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

Picture RenderTarget::readPicture(const PixelRect& r) const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // Clips r to the output, so the result can be smaller than r and start elsewhere. For an
    // output of 100 x 60, a rectangle of 50 x 50 at (-10, 20) gives a picture of 40 x 40 taken
    // from (0, 20).
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.w, w), y1 = std::min(r.y + r.h, h);
    if (x1 <= x0 || y1 <= y0) return {};
    Picture out(x1 - x0, y1 - y0);
    SDL_Rect area{x0, y0, out.width(), out.height()};
    // Rows in a Picture are packed, so the pitch is just its width times 4 bytes.
    if (SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGB888, out.data(), out.width() * 4) != 0) return {};
    return out;
}

bool RenderTarget::savePng(const std::string& path) const {
    Picture p = readPicture({0, 0, outputWidth(), outputHeight()});
    if (p.empty()) {
        Log::error("screenshot: cannot read the pixels: {}", SDL_GetError());
        return false;
    }
    std::string why;
    std::string png = p.encodePng(why);
    // Empty output is the sign of failure here, with the reason in why; writeWhole() below works
    // the other way round and returns an empty string on success.
    if (png.empty()) {
        Log::error("screenshot: cannot write {}: {}", path, why);
        return false;
    }
    why = OutputFile::writeWhole(path, png);
    if (!why.empty()) {
        Log::error("screenshot: cannot write {}: {}", path, why);
        return false;
    }
    return true;
}

}  // namespace zv
