/*
 * Draws triangle lists, rectangles, text and pictures through an SDL renderer, on a window or on a
 * surface in memory. draw and drawScreen differ in the mapping they give convert, which fills the
 * scratch arrays with pixel positions for the whole list; drawBatches then clips to the viewport,
 * and submit sends each run of items with one texture to SDL. Text and pictures become textures on
 * first use and stay in two caches, of which endFrame thins the text one. Blending is the
 * renderer's resting state: a step that turns it off turns it on again.
 */
#include "platform/RenderTarget.h"

#include "platform/Assets.h"
#include "platform/Font.h"
#include "platform/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zv {

namespace {
// Counted in endFrame calls, not in time.
constexpr int64_t TEXT_KEEP_FRAMES = 120;
}

RenderTarget::~RenderTarget() {
    // Textures go before the renderer, since SDL_DestroyRenderer frees the textures made for it
    // and their pointers would dangle. The surface goes last because the software renderer draws
    // into it. images_ can hold null entries for pictures that failed.
    for (auto& [k, e] : texts_) SDL_DestroyTexture(e.texture.sdl);
    for (auto& [k, t] : images_)
        if (t) SDL_DestroyTexture(t->sdl);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

std::unique_ptr<RenderTarget> RenderTarget::forWindow(SDL_Window* window) {
    std::unique_ptr<RenderTarget> t(new RenderTarget());
    t->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!t->renderer_) {
        Log::info("renderer: no accelerated renderer ({}), drawing in software", SDL_GetError());
        t->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        t->software_ = true;
    }
    if (!t->renderer_) {
        Log::error("renderer: cannot create a renderer: {}", SDL_GetError());
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(t->renderer_, SDL_BLENDMODE_BLEND);
    return t;
}

std::unique_ptr<RenderTarget> RenderTarget::offscreen(int width, int height) {
    std::unique_ptr<RenderTarget> t(new RenderTarget());
    // The renderer made below draws straight into this surface, so surface_ has to stay alive as
    // long as renderer_.
    t->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!t->surface_) {
        Log::error("renderer: cannot create a {}x{} surface: {}", width, height, SDL_GetError());
        return nullptr;
    }
    t->renderer_ = SDL_CreateSoftwareRenderer(t->surface_);
    if (!t->renderer_) {
        Log::error("renderer: cannot create a software renderer: {}", SDL_GetError());
        return nullptr;
    }
    t->software_ = true;
    SDL_SetRenderDrawBlendMode(t->renderer_, SDL_BLENDMODE_BLEND);
    return t;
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

// Tries the full width first and falls back to the full height when that is too tall. For
// 1920x1080 the height would be 3413, so it becomes 1080 with a width of 607.5, rounded to 608,
// and x is (1920 - 608) / 2 = 656.
PixelRect RenderTarget::playfield() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // 9:16, as large as fits.
    int pw = w, ph = static_cast<int>(std::lround(w * 16.0 / 9.0));
    if (ph > h) {
        ph = h;
        pw = static_cast<int>(std::lround(h * 9.0 / 16.0));
    }
    return {(w - pw) / 2, (h - ph) / 2, pw, ph};
}

// The alpha of c is ignored. Any clip rectangle left set is dropped, so drawing after this starts
// unclipped.
void RenderTarget::clear(Color c) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, Color::toByte(c.r), Color::toByte(c.g), Color::toByte(c.b), 255);
    SDL_RenderClear(renderer_);
}

void RenderTarget::fillRect(const PixelRect& r, Color c) {
    SDL_Rect rect{r.x, r.y, r.w, r.h};
    uint8_t a = Color::toByte(c.a);
    SDL_SetRenderDrawColor(renderer_, Color::toByte(c.r), Color::toByte(c.g), Color::toByte(c.b), a);
    // An opaque fill needs no blending; the software renderer's blended fill costs four times as much.
    if (a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer_, &rect);
    if (a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void RenderTarget::present() { SDL_RenderPresent(renderer_); }

void RenderTarget::submit(const DrawList& list, const DrawList::Item* begin, const DrawList::Item* end) {
    // xy_ already holds pixel positions for all of the list's vertices.
    idx_.clear();
    const auto& indices = list.indices();
    // Item indices count from the item's own first vertex, while SDL wants them from the start of
    // the arrays: with firstVertex 8, the indices 0, 1, 2 become 8, 9, 10.
    for (const DrawList::Item* it = begin; it != end; ++it)
        for (uint32_t i = 0; i < it->indexCount; i++)
            idx_.push_back(static_cast<int>(it->firstVertex) + indices[it->firstIndex + i]);
    if (idx_.empty()) return;
    // One texture stands for the whole range, so the caller must pass only items that share it.
    SDL_Texture* tex = begin->texture ? begin->texture->sdl : nullptr;
    // Opaque untextured triangles need no blending: the software renderer blends each one through a
    // temporary surface of its bounding box, at two to three times the cost of a plain fill.
    bool opaque = !tex;
    // One vertex that isn't fully opaque is enough to keep blending on for the whole batch. The
    // shift reads alpha from the top byte, where packColor leaves it on a little-endian machine.
    for (size_t i = 0; opaque && i < idx_.size(); i++)
        opaque = (static_cast<uint32_t>(colors_[static_cast<size_t>(idx_[i])]) >> 24) == 255;
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // The arrays cover every vertex of the list; idx_ alone picks the ones this batch draws.
    SDL_RenderGeometryRaw(renderer_, tex, xy_.data(), sizeof(float) * 2,
                          reinterpret_cast<const SDL_Color*>(colors_.data()), sizeof(int), uv_.data(),
                          sizeof(float) * 2, static_cast<int>(xy_.size() / 2), idx_.data(),
                          static_cast<int>(idx_.size()), sizeof(int));
    if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

namespace {
// Copies the four bytes in SDL_Color's memory order, because submit hands the array of ints back
// to SDL as SDL_Color.
int packColor(const Color& c) {
    SDL_Color s{Color::toByte(c.r), Color::toByte(c.g), Color::toByte(c.b), Color::toByte(c.a)};
    int out;
    static_assert(sizeof(out) == sizeof(s));
    std::memcpy(&out, &s, sizeof(out));
    return out;
}
}  // namespace

void RenderTarget::drawBatches(const DrawList& list, const PixelRect& vp) {
    SDL_Rect clip{vp.x, vp.y, vp.w, vp.h};
    SDL_RenderSetClipRect(renderer_, &clip);
    const auto& items = list.items();
    // Consecutive items with the same texture go to SDL in one call.
    size_t start = 0;
    // Runs one step past the last item so that the final run is sent too. With textures A, A, B, i
    // = 2 sends items 0 and 1, and i = 3 sends item 2. An empty list never enters the loop. Only
    // neighbours are merged, which keeps the list's drawing order.
    for (size_t i = 1; i <= items.size(); i++) {
        if (i == items.size() || items[i].texture != items[start].texture) {
            if (start < items.size()) submit(list, &items[start], &items[0] + i);
            start = i;
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Must run before drawBatches, since submit reads these arrays. Positions and uvs lie in pairs:
// vertex 3 has its x in xy_[6] and its y in xy_[7].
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
    // Pixels per world unit: a viewport 1080 high with a halfHeight of 5 gives 108. Only the
    // height sets the scale, so a wider viewport shows more of the world.
    float ppu = vp.h / (2.0f * v.halfHeight);
    float cx = vp.x + vp.w * 0.5f, cy = vp.y + vp.h * 0.5f;
    // The world turns against the camera, hence the negated angle. The y term below is subtracted
    // because world y points up and pixel y down.
    float c = std::cos(-v.rotation * DEG2RAD), s = std::sin(-v.rotation * DEG2RAD);
    convert(list, [&](Vec2 w) {
        float dx = w.x - v.center.x, dy = w.y - v.center.y;
        return Vec2{cx + (dx * c - dy * s) * ppu, cy - (dx * s + dy * c) * ppu};
    });
    drawBatches(list, vp);
}

void RenderTarget::drawScreen(const DrawList& list, const PixelRect& vp, float canvasScale) {
    // With a viewport x of 100 and a canvasScale of 2, a point at x = 30 lands on pixel 160.
    convert(list, [&](Vec2 p) { return Vec2{vp.x + p.x * canvasScale, vp.y + p.y * canvasScale}; });
    drawBatches(list, vp);
}

// The pointer stays good while other texts are added, as the map does not move its entries, but
// endFrame may destroy the texture once the text has gone unrequested. Ask again each frame
// instead of keeping it.
const Texture* RenderTarget::text(const std::string& utf8, int pixelSize) {
    if (utf8.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 6, 512);
    // The size is clamped before it enters the key, so requests for 3 and 6 pixels share one
    // entry.
    std::string key = std::to_string(pixelSize) + '\x1f' + utf8;
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second.texture;
    }
    TTF_Font* font = Font::atSize(pixelSize);
    if (!font) return nullptr;
    SDL_Surface* surf = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surf) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surf);
    TextEntry e;
    e.texture = Texture{tex, surf->w, surf->h};
    e.lastUsed = frame_;
    SDL_FreeSurface(surf);
    // Nothing is cached on failure, so the next request tries again.
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    auto [ins, ok] = texts_.emplace(std::move(key), e);
    return &ins->second.texture;
}

const Texture* RenderTarget::image(const std::string& assetPath) {
    auto it = images_.find(assetPath);
    if (it != images_.end()) return it->second.get();
    std::string file = Assets::path(assetPath);
    SDL_Surface* surf = IMG_Load(file.c_str());
    if (!surf) {
        Log::error("{}: picture cannot be read: {}", file, IMG_GetError());
        // The null entry makes later requests return at the lookup above, without another read or
        // log line.
        images_[assetPath] = nullptr;
        return nullptr;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surf);
    auto t = std::make_unique<Texture>(Texture{tex, surf->w, surf->h});
    SDL_FreeSurface(surf);
    if (!tex) {
        images_[assetPath] = nullptr;
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    const Texture* raw = t.get();
    images_[assetPath] = std::move(t);
    return raw;
}

// Looks through the cache only every 30th frame. A text last used in frame 10 survives the pass at
// 120 (110 frames old) and goes at 150 (140 frames old).
void RenderTarget::endFrame() {
    frame_++;
    if (frame_ % 30 != 0) return;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsed > TEXT_KEEP_FRAMES) {
            SDL_DestroyTexture(it->second.texture.sdl);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

// Call it after drawing and before present(), since SDL does not promise the back buffer's
// contents afterwards. Null on failure, with the half-made surface freed.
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

bool RenderTarget::savePng(const std::string& path) const {
    SDL_Surface* s = readPixels();
    if (!s) {
        Log::error("screenshot: cannot read the pixels: {}", SDL_GetError());
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        Log::error("screenshot: cannot write {}: {}", path, IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace zv
