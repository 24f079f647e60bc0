#include "platform/render/Font.h"

#include "platform/core/Assets.h"
#include "platform/core/Log.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <map>

namespace zv::Font {
namespace {
// Fonts still open at exit are closed then (tests open them without an engine to close them).
struct OpenFonts {
    std::map<int, TTF_Font*> bySize;
    // The file's bytes when a load handed them over: fonts opened from them read them while open, so
    // they go after the fonts.
    std::string bytes;
    ~OpenFonts() {
        if (!TTF_WasInit()) return;
        for (auto& [size, font] : bySize) TTF_CloseFont(font);
        TTF_Quit();
    }
};
OpenFonts& state() {
    static OpenFonts f;
    return f;
}
std::map<int, TTF_Font*>& fonts() { return state().bySize; }
bool reported = false;
std::string& heldBytes() { return state().bytes; }
}  // namespace

std::string path() { return Assets::path(ASSET_PATH); }

void holdFile(std::string bytes) {
    // Bytes already held stay: sizes opened from them read them while open.
    if (!heldBytes().empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return;
    heldBytes() = std::move(bytes);
}

bool holdsFile() { return !heldBytes().empty(); }

TTF_Font* atSize(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 6, 512);
    auto& f = fonts();
    auto it = f.find(pixelSize);
    if (it != f.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (!reported) Log::error("font: SDL_ttf cannot start: {}", TTF_GetError());
        reported = true;
        return nullptr;
    }
    const std::string& held = heldBytes();
    TTF_Font* font = held.empty() ? TTF_OpenFont(path().c_str(), pixelSize)
                                  : TTF_OpenFontRW(SDL_RWFromConstMem(held.data(), static_cast<int>(held.size())), 1,
                                                   pixelSize);
    if (!font) {
        if (!reported) Log::error("font: {} cannot be opened: {}", path(), TTF_GetError());
        reported = true;
        f[pixelSize] = nullptr;  // not tried again for every text of every frame
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    f[pixelSize] = font;
    return font;
}

void closeAll() {
    for (auto& [size, font] : fonts())
        if (font) TTF_CloseFont(font);
    fonts().clear();
    heldBytes().clear();
    heldBytes().shrink_to_fit();
}

}  // namespace zv::Font
