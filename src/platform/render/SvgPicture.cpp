#include "platform/render/SvgPicture.h"

#include "platform/core/Assets.h"
#include "platform/core/Json.h"
#include "platform/render/Gui.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <optional>

namespace zv {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The root element's start tag, "<svg ... >", or empty. Comments before it are passed over.
std::string_view rootTag(std::string_view svg) {
    size_t at = 0;
    while ((at = svg.find('<', at)) != std::string_view::npos) {
        if (svg.compare(at, 4, "<!--") == 0) {
            size_t end = svg.find("-->", at + 4);
            if (end == std::string_view::npos) return {};
            at = end + 3;
            continue;
        }
        size_t after = at + 4;
        if (svg.compare(at, 4, "<svg") != 0 || (after < svg.size() && !isSpace(svg[after]) && svg[after] != '>')) {
            at++;
            continue;
        }
        size_t end = svg.find('>', after);
        if (end == std::string_view::npos) return {};
        return svg.substr(at, end - at + 1);
    }
    return {};
}

// An attribute's value within a start tag, without its quotes.
std::optional<std::string_view> attribute(std::string_view tag, std::string_view name) {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        if (at == 0 || !isSpace(tag[at - 1])) continue;
        size_t p = at + name.size();
        while (p < tag.size() && isSpace(tag[p])) p++;
        if (p >= tag.size() || tag[p] != '=') continue;
        p++;
        while (p < tag.size() && isSpace(tag[p])) p++;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) return std::nullopt;
        const char quote = tag[p];
        size_t end = tag.find(quote, p + 1);
        if (end == std::string_view::npos) return std::nullopt;
        return tag.substr(p + 1, end - p - 1);
    }
    return std::nullopt;
}

// A positive length in pixels: a plain number or one in "px".
std::optional<float> pixels(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (text.size() >= 2 && text.substr(text.size() - 2) == "px") text.remove_suffix(2);
    float v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v <= 0) return std::nullopt;
    return v;
}

// The width and height of "min-x min-y width height" (spaces or commas between).
bool viewBoxSize(std::string_view text, float& width, float& height) {
    float v[4];
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (float& value : v) {
        while (p < end && (isSpace(*p) || *p == ',')) p++;
        auto [next, ec] = std::from_chars(p, end, value);
        if (ec != std::errc() || !std::isfinite(value)) return false;
        p = next;
    }
    if (v[2] <= 0 || v[3] <= 0) return false;
    width = v[2];
    height = v[3];
    return true;
}

}  // namespace

bool SvgPicture::isSvgPath(std::string_view path) {
    if (path.size() < 4) return false;
    std::string_view end = path.substr(path.size() - 4);
    return end[0] == '.' && std::tolower(static_cast<unsigned char>(end[1])) == 's' &&
           std::tolower(static_cast<unsigned char>(end[2])) == 'v' &&
           std::tolower(static_cast<unsigned char>(end[3])) == 'g';
}

float SvgPicture::scaleFor(int outputHeight) {
    float scale = static_cast<float>(outputHeight) / REFERENCE_HEIGHT;
    scale = std::round(scale / SCALE_STEP) * SCALE_STEP;
    return std::clamp(scale, MIN_SCALE, MAX_SCALE);
}

bool SvgPicture::ownSize(std::string_view svg, float& width, float& height) {
    std::string_view tag = rootTag(svg);
    if (tag.empty()) return false;
    std::optional<float> w, h;
    if (auto a = attribute(tag, "width")) w = pixels(*a);
    if (auto a = attribute(tag, "height")) h = pixels(*a);
    float boxW = 0, boxH = 0;
    const auto box = attribute(tag, "viewBox");
    const bool hasBox = box && viewBoxSize(*box, boxW, boxH);
    // One side given: the other follows the viewBox's shape, as an editor would draw it.
    if (w && !h && hasBox) h = *w * boxH / boxW;
    if (h && !w && hasBox) w = *h * boxW / boxH;
    if (!(w && h)) {
        if (!hasBox) return false;
        w = boxW;
        h = boxH;
    }
    // A side worked out from a huge one may be past a float's range.
    if (!std::isfinite(*w) || !std::isfinite(*h) || !(*w > 0) || !(*h > 0)) return false;
    width = *w;
    height = *h;
    return true;
}

SDL_Surface* SvgPicture::rasterise(const std::string& svg, float scale, std::string& error) {
    if (svg.empty()) {
        error = "an empty file";
        return nullptr;
    }
    if (svg.size() > static_cast<size_t>(INT_MAX)) {
        error = "larger than 2 GB";
        return nullptr;
    }
    float ownW = 0, ownH = 0;
    // Also what keeps SDL_image 2.6 from a file it would read as no size at all: it loses the parsed
    // picture then (16 bytes each time).
    if (!ownSize(svg, ownW, ownH)) {
        error = "no size: the root <svg> element needs a width and a height or a viewBox";
        return nullptr;
    }
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
    // The box the picture is fitted in, keeping its shape; each side at least one pixel. In doubles: a
    // claimed size near a float's largest, scaled, is still a number.
    const double w = static_cast<double>(ownW) * scale, h = static_cast<double>(ownH) * scale;
    const double fit = std::max(w, h) > MAX_SIDE ? MAX_SIDE / std::max(w, h) : 1.0;
    const int boxW = static_cast<int>(std::clamp(std::ceil(w * fit), 1.0, static_cast<double>(MAX_SIDE)));
    const int boxH = static_cast<int>(std::clamp(std::ceil(h * fit), 1.0, static_cast<double>(MAX_SIDE)));
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, boxW, boxH);
    SDL_RWclose(rw);
    if (!surface) error = IMG_GetError();
    return surface;
}

void SvgPicture::canvasSize(const std::string& assetPath, float& width, float& height) {
    width = height = 0;
    if (assetPath.empty() || !isSvgPath(assetPath)) return;
    float w = 0, h = 0;
    if (!ownSize(readTextFile(Assets::path(assetPath)).value_or(""), w, h)) return;
    const float toCanvas = Gui::CANVAS_HEIGHT / static_cast<float>(REFERENCE_HEIGHT);
    width = w * toCanvas;
    height = h * toCanvas;
}

}  // namespace zv
