#pragma once
// Text in its rect: a size (the line's height in canvas units), a colour, horizontal and vertical
// alignment, colour tags (RichText), wrapping at the rect's width, and text from a localisation key
// (looked up again when the language changes). Does not take the pointer unless raycastTarget is set.
// A text too wide or too tall for its rect is drawn smaller, down to MIN_FIT of its size, so that a
// longer translation or a narrow screen never spills it out of its box.

#include "platform/render/Gui.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiGraphic.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

class Texture;

class UiText : public UiGraphic {
    ZV_COMPONENT(UiText)
public:
    enum class VAlign : uint8_t { Top, Middle, Bottom };

    UiText() { raycastTarget = false; }

    static constexpr float MIN_FIT = 0.5f;

    // Every text's size is multiplied by this (the player's larger text, 1.3): the font is rasterised at
    // the larger size, and the fit to the rect still applies, down to MIN_FIT of the authored size.
    static void setTextScale(float scale);
    static float textScale();

    float size = 48;
    Gui::Align align = Gui::Align::Center;
    VAlign valign = VAlign::Middle;
    bool wrap = false;
    bool richText = true;
    bool shadow = false;
    float lineSpacing = 1.15f;  // line pitch, in sizes

    // Fields: text, key, args (for {0}, {1}... in the key's text), size, color, align ("left", "center",
    // "right"), valign ("top", "middle", "bottom"), wrap, richText, shadow, lineSpacing, raycastTarget.
    void load(FieldReader& r) override;
    void paint(UiPainter& painter, const UiFrame& frame) override;

    // Shows this text (and forgets any key).
    void setText(std::string text);
    // Shows the text of a localisation key.
    void setKey(std::string key, std::vector<std::string> args = {});
    // What is shown, tags included.
    const std::string& text();
    const std::string& key() const { return key_; }
    // The lines as last laid out at the given size (for a wrap width of maxWidth, 0: none).
    const std::vector<RichText::Line>& lines(float maxWidth) { return layout(size, maxWidth); }
    const std::vector<RichText::Line>& layout(float atSize, float maxWidth);
    // The size the text is drawn at in a rect of w x h canvas units: size times the text scale, or smaller
    // when it would not fit.
    float fittedSize(float w, float h);

private:
    void resolve();

    std::string text_;
    std::string key_;
    std::vector<std::string> args_;
    std::string language_;  // the key was looked up in
    bool resolved_ = false;

    // layout cache
    bool laidOut_ = false;
    float laidSize_ = 0, laidWidth_ = 0;
    bool laidRich_ = true;
    std::vector<RichText::Line> lines_;
    // fittedSize's last answer and what it was for
    bool fitted_ = false;
    float fitW_ = 0, fitH_ = 0, fitFor_ = 0, fitSize_ = 0;
    std::vector<const Texture*> textures_;  // scratch for one line
    // The size paint settled on for the glyphs to lie in the rect, and what it was for.
    // What a glyph fit was found for: the laid-out size, the rect, its scale and the canvas's.
    struct GlyphFitKey {
        float from = 0, w = 0, h = 0, sx = 0, sy = 0, canvasScale = 0;
        bool operator==(const GlyphFitKey&) const = default;
    };
    struct GlyphFit {
        bool valid = false;
        GlyphFitKey key;
        float to = 0;  // the size its glyphs fit at
    } glyphFit_;
    // The box the last paint covered with glyphs, on the canvas, and the rect it was painted in.
    bool paintedBox_ = false;
    Gui::Rect textBox_{}, paintedRect_{};

public:
    // After a paint: the glyphs' box and the rect they were laid in (false before any paint of text).
    bool lastPaint(Gui::Rect& textBox, Gui::Rect& rect) const {
        textBox = textBox_;
        rect = paintedRect_;
        return paintedBox_;
    }
};

}  // namespace zv
