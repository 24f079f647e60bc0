#include "platform/render/Font.h"

#include "platform/core/Assets.h"
#include "platform/core/Log.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <map>

namespace zv::Font {
namespace {
// Fonts still open at exit are closed then (tests open them without an engine to close them).
struct OpenFonts {
    std::map<int, TTF_Font*> bySize;
    ~OpenFonts() {
        if (!TTF_WasInit()) return;
        for (auto& [size, font] : bySize) TTF_CloseFont(font);
        TTF_Quit();
    }
};
std::map<int, TTF_Font*>& fonts() {
    static OpenFonts f;
    return f.bySize;
}
bool reported = false;
}  // namespace

std::string path() { return Assets::path("fonts/DejaVuSans-Bold.ttf"); }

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
    TTF_Font* font = TTF_OpenFont(path().c_str(), pixelSize);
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
}

}  // namespace zv::Font
