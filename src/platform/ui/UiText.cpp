#include "platform/ui/UiText.h"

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
    if (r.has("text") && r.has("key")) r.error("key", "either text or key, not both");
    std::string t, k;
    r.read("text", t);
    r.read("key", k);
    r.read("args", args_);
    if (!k.empty()) setKey(k, args_);
    else setText(t);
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

void UiText::setText(std::string text) {
    key_.clear();
    args_.clear();
    resolved_ = true;
    if (text == text_) return;
    text_ = std::move(text);
    laidOut_ = false;
}

void UiText::setKey(std::string key, std::vector<std::string> args) {
    key_ = std::move(key);
    args_ = std::move(args);
    resolved_ = false;
    resolve();
}

void UiText::resolve() {
    if (key_.empty()) return;
    if (resolved_ && language_ == Localisation::language()) return;
    std::string t = Localisation::get(key_, args_);
    language_ = Localisation::language();
    resolved_ = true;
    if (t != text_) {
        text_ = std::move(t);
        laidOut_ = false;
    }
}

const std::string& UiText::text() {
    resolve();
    return text_;
}

const std::vector<RichText::Line>& UiText::lines(float maxWidth) {
    resolve();
    if (!laidOut_ || laidSize_ != size || laidWidth_ != maxWidth || laidRich_ != richText) {
        float sz = size;
        auto measure = [sz](const std::string& s) { return Gui::textWidth(s, sz); };
        lines_ = RichText::layout(richText ? RichText::parse(text_) : RichText::plain(text_), maxWidth, measure);
        laidOut_ = true;
        laidSize_ = size;
        laidWidth_ = maxWidth;
        laidRich_ = richText;
    }
    return lines_;
}

void UiText::paint(UiPainter& painter, const UiFrame& frame) {
    const auto& ls = lines(wrap ? frame.local.w : 0);
    RenderTarget* target = Gui::target();
    if (!target || ls.empty()) return;
    float canvasScale = Screen::height() / Gui::CANVAS_HEIGHT;
    float sx = std::abs(frame.scale.x), sy = std::abs(frame.scale.y);
    int px = static_cast<int>(std::lround(size * sy * canvasScale));
    if (px < 4 || sy <= 0) return;
    Gui::Rect r = frame.rect();
    float lineHeight = size * lineSpacing * sy;
    float block = lineHeight * ls.size();
    float top = valign == VAlign::Top ? r.y : valign == VAlign::Middle ? r.y + (r.h - block) * 0.5f : r.y + r.h - block;
    float stretch = sx / sy / canvasScale;  // texture pixels to canvas units across
    float shadowOffset = std::max(2.0f, size * sy * 0.06f);
    for (size_t li = 0; li < ls.size(); li++) {
        const RichText::Line& line = ls[li];
        textures_.clear();
        float width = 0;
        for (const RichText::Run& run : line.runs) {
            const Texture* t = target->text(run.text, px);
            textures_.push_back(t);
            if (t) width += t->width * stretch;
        }
        float x = align == Gui::Align::Left     ? r.x
                  : align == Gui::Align::Center ? r.x + (r.w - width) * 0.5f
                                                : r.x + r.w - width;
        float centre = top + lineHeight * (li + 0.5f);
        for (size_t k = 0; k < line.runs.size(); k++) {
            const Texture* t = textures_[k];
            if (!t) continue;
            const RichText::Run& run = line.runs[k];
            Color c = run.tinted ? run.color.withAlpha(run.color.a * color.a) : color;
            float w = t->width * stretch, h = t->height / canvasScale;
            Gui::Rect q{x, centre - h * 0.5f, w, h};
            if (shadow) {
                Gui::Rect s{q.x + shadowOffset, q.y + shadowOffset, w, h};
                painter.fill(UiShape::Rect, s, 0, Color{0, 0, 0, 0.45f * c.a}, t);
            }
            painter.fill(UiShape::Rect, q, 0, c, t);
            x += w;
        }
    }
}

}  // namespace zv
