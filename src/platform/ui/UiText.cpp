/*
 * Resolves a text or localisation key to a string, breaks it into lines, finds a size that fits
 * the rect and paints each run as a textured quad. Each stage pulls the one before it: paint asks
 * fittedSize, which asks layout, which calls resolve, so a language change is picked up at the
 * next use. Results are cached in the component, and a changed string drops the line, size and
 * glyph caches together. The text scale is one value shared by every text.
 */
#include "platform/ui/UiText.h"

#include <algorithm>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/core/Localisation.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiPainter.h"

namespace zv {

ZV_REGISTER_COMPONENT(UiText)

void UiText::load(FieldReader& r) {
    loadGraphic(r);
    // When both are given, the key wins below if loading goes on.
    if (r.has("text") && r.has("key")) r.error("key", "either text or key, not both");
    std::string t, k;
    r.read("text", t);
    r.read("key", k);
    r.read("args", args_);
    // Args count only with a key: setText clears them.
    if (!k.empty()) setKey(k, args_);
    else setText(t);
    // Read into a local so that a size of 0 or less leaves the current one in place.
    float s = size;
    r.read("size", s);
    if (s > 0) size = s;
    else r.error("size", "a text size above 0");
    r.readEnum("align", align,
               {{"left", Gui::Align::Left}, {"center", Gui::Align::Center}, {"right", Gui::Align::Right}});
    r.readEnum("valign", valign, {{"top", VAlign::Top}, {"middle", VAlign::Middle}, {"bottom", VAlign::Bottom}});
    r.read("wrap", wrap);
    r.read("richText", richText);
    r.read("shadow", shadow);
    r.read("lineSpacing", lineSpacing);
}

// The key is forgotten even when the string is unchanged, otherwise the next language change would
// replace the text. An equal string keeps the caches, so calling this every frame is cheap.
void UiText::setText(std::string text) {
    key_.clear();
    args_.clear();
    resolved_ = true;
    if (text == text_) return;
    text_ = std::move(text);
    laidOut_ = false;
    fitted_ = false;
    // The glyph fit's key holds sizes and scales but not the string, so it must be dropped by
    // hand.
    glyphFit_.valid = false;
}

void UiText::setKey(std::string key, std::vector<std::string> args) {
    key_ = std::move(key);
    args_ = std::move(args);
    resolved_ = false;
    resolve();
}

// Looks the key up again only after setKey or when the language differs from that of the last
// lookup. A translation that comes out identical keeps the caches.
void UiText::resolve() {
    if (key_.empty()) return;
    if (resolved_ && language_ == Localisation::language()) return;
    std::string t = Localisation::get(key_, args_);
    language_ = Localisation::language();
    resolved_ = true;
    if (t != text_) {
        text_ = std::move(t);
        laidOut_ = false;
    fitted_ = false;
    glyphFit_.valid = false;
    }
}

const std::string& UiText::text() {
    resolve();
    return text_;
}

// Holds one layout at a time: the returned reference shows other lines after a call with another
// size or width.
const std::vector<RichText::Line>& UiText::layout(float atSize, float maxWidth) {
    resolve();
    if (!laidOut_ || laidSize_ != atSize || laidWidth_ != maxWidth || laidRich_ != richText) {
        // A size tag's size is in the authored size's units and shrinks with the text when it is fitted.
        const float authored = size > 0 ? size : atSize;
        // For example, a run tagged 24 in a text authored at 48 and laid out at 36 is measured at
        // 24 * 36 / 48 = 18.
        auto measure = [atSize, authored](const std::string& s, float runSize) {
            return Gui::textWidth(s, runSize > 0 ? runSize * atSize / authored : atSize);
        };
        lines_ = RichText::layout(richText ? RichText::parse(text_) : RichText::plain(text_), maxWidth, measure);
        laidOut_ = true;
        laidSize_ = atSize;
        laidWidth_ = maxWidth;
        laidRich_ = richText;
    }
    return lines_;
}

namespace {
float uiTextScale = 1.0f;
}  // namespace

void UiText::setTextScale(float scale) { uiTextScale = scale > 0 ? scale : 1.0f; }
float UiText::textScale() { return uiTextScale; }

// The text scale is part of what the cached answer is for, so a new scale is noticed without
// telling each text.
float UiText::fittedSize(float w, float h) {
    resolve();
    const float wanted = size * uiTextScale;
    if (fitted_ && fitW_ == w && fitH_ == h && fitFor_ == wanted) return fitSize_;
    float s = wanted;
    // Wrapped text reflows as it shrinks, so the fit is found in a few steps rather than at once.
    for (int step = 0; step < 6; step++) {
        const auto& ls = layout(s, wrap ? w : 0);
        float widest = 0;
        for (const auto& line : ls) widest = std::max(widest, line.width);
        const float block = s * lineSpacing * static_cast<float>(ls.size());
        float k = 1;
        if (w > 0 && widest > w) k = std::min(k, w / widest);
        if (h > 0 && block > h) k = std::min(k, h / block);
        if (k >= 1) break;
        const float smaller = std::max(size * MIN_FIT, s * k * 0.98f);
        // Stops at the floor, and also keeps a text scale under MIN_FIT from being enlarged to it.
        if (smaller >= s) break;
        s = smaller;
    }
    fitted_ = true;
    fitW_ = w;
    fitH_ = h;
    fitFor_ = wanted;
    fitSize_ = s;
    return s;
}

void UiText::paint(UiPainter& painter, const UiFrame& frame) {
    RenderTarget* target = Gui::target();
    // Cleared before the early returns, so lastPaint reports false when nothing is painted.
    paintedBox_ = false;
    if (!target) return;
    const float canvasScale = Screen::height() / Gui::CANVAS_HEIGHT;
    const float sx = std::abs(frame.scale.x), sy = std::abs(frame.scale.y);
    // Also guards the division by sy below.
    if (sy <= 0) return;
    const Gui::Rect r = frame.rect();
    const float stretch = sx / sy / canvasScale;  // texture pixels to canvas units across

    // Lays the text out at drawn and places its glyphs; paints them when painting. The box they cover
    // goes to box (false: nothing placed).
    auto place = [&](float drawn, bool painting, Gui::Rect& box) {
        // Wraps at the rect's unscaled width, since drawn is unscaled too; sx and sy are applied
        // when placing.
        const auto& ls = layout(drawn, wrap ? frame.local.w : 0);
        const int px = static_cast<int>(std::lround(drawn * sy * canvasScale));
        if (ls.empty() || px < 4) return false;
        const float lineHeight = drawn * lineSpacing * sy;
        const float block = lineHeight * ls.size();
        const float top =
            valign == VAlign::Top ? r.y : valign == VAlign::Middle ? r.y + (r.h - block) * 0.5f : r.y + r.h - block;
        const float shadowOffset = std::max(2.0f, drawn * sy * 0.06f);
        bool placed = false;
        for (size_t li = 0; li < ls.size(); li++) {
            const RichText::Line& line = ls[li];
            // Widths are summed before anything is placed, because alignment needs the whole line.
            // A null texture is stored as well, to keep the indices in step with the runs.
            textures_.clear();
            float width = 0;
            auto runPixels = [&](const RichText::Run& run) {
                if (run.size <= 0 || size <= 0) return px;
                return std::max(1, static_cast<int>(std::lround(run.size * drawn / size * sy * canvasScale)));
            };
            for (const RichText::Run& run : line.runs) {
                const Texture* t = target->text(run.text, runPixels(run));
                textures_.push_back(t);
                if (t) width += t->width * stretch;
            }
            float x = align == Gui::Align::Left     ? r.x
                      : align == Gui::Align::Center ? r.x + (r.w - width) * 0.5f
                                                    : r.x + r.w - width;
            const float centre = top + lineHeight * (li + 0.5f);
            for (size_t k = 0; k < line.runs.size(); k++) {
                const Texture* t = textures_[k];
                if (!t) continue;
                const RichText::Run& run = line.runs[k];
                const float w = t->width * stretch, h = t->height / canvasScale;
                // A smaller run sits on the line's foot, not in its middle.
                const float lift = run.size > 0 ? (drawn * sy - h) * 0.35f : 0.0f;
                const Gui::Rect q{x, centre - h * 0.5f + std::max(0.0f, lift), w, h};
                if (painting) {
                    // A tagged colour is multiplied by the text's alpha, so it fades along with
                    // the rest.
                    const Color c = run.tinted ? run.color.withAlpha(run.color.a * color.a) : color;
                    if (shadow) {
                        Gui::Rect sq{q.x + shadowOffset, q.y + shadowOffset, w, h};
                        painter.fill(UiShape::Rect, sq, 0, Color{0, 0, 0, 0.45f * c.a}, t);
                    }
                    painter.fill(UiShape::Rect, q, 0, c, t);
                }
                if (!placed) box = q;
                else {
                    // The right and bottom edges are taken before x and y move, as they depend on
                    // the old origin.
                    const float x1 = std::max(box.x + box.w, q.x + q.w), y1 = std::max(box.y + box.h, q.y + q.h);
                    box.x = std::min(box.x, q.x);
                    box.y = std::min(box.y, q.y);
                    box.w = x1 - box.x;
                    box.h = y1 - box.y;
                }
                placed = true;
                x += w;
            }
        }
        return placed;
    };

    // The fit by layout is an estimate: the font's glyphs can stand taller than the line, and a line's
    // pictures wider than its measure. What is placed must lie in the rect, so shrink until it does.
    float drawn = fittedSize(frame.local.w, frame.local.h);
    const float smallest = size * MIN_FIT;
    Gui::Rect box{};
    const GlyphFitKey key{drawn, r.w, r.h, sx, sy, canvasScale};
    const bool known = glyphFit_.valid && glyphFit_.key == key;
    if (known) drawn = glyphFit_.to;
    // Trial passes place without painting. After four of them the text is drawn at the size
    // reached, even if it still sticks out.
    for (int step = 0; !known && step < 4 && drawn > smallest; step++) {
        if (!place(drawn, false, box)) break;
        constexpr float slack = 0.25f;
        float k = 1;
        if (box.w > r.w + slack && box.w > 0) k = std::min(k, r.w / box.w);
        const float over = std::max(r.y - box.y, box.y + box.h - (r.y + r.h));
        // The overhang is taken off twice, as for centred text that spills on both sides: a box 60
        // high sticking out by 6 gives 48 / 60 = 0.8. A large overhang can make this negative,
        // hence the lower bound of 0.5 below.
        if (over > slack && box.h > 0) k = std::min(k, (box.h - 2.0f * over) / box.h);
        if (k >= 1) break;
        drawn = std::max(smallest, drawn * std::max(k, 0.5f) * 0.98f);
    }
    glyphFit_ = {true, key, drawn};
    if (!place(drawn, true, box)) return;
    textBox_ = box;
    paintedRect_ = r;
    paintedBox_ = true;
}

}  // namespace zv
