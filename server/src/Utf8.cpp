/*
 * Converts between UTF-8 bytes and code points; counting and the control-character check go
 * through the same strict decoder. Decoding is all or nothing: one bad byte gives nullopt for the
 * whole text. Encoding makes no such checks and relies on its caller for valid code points.
 */
#include "Utf8.h"

namespace zv::server {

std::optional<std::u32string> Utf8::decode(std::string_view text) {
    std::u32string out;
    size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        char32_t c;
        size_t extra;
        if (b < 0x80) {
            c = b;
            extra = 0;
        } else if (b >= 0xC2 && b <= 0xDF) {
            // The lead byte's low bits come first, then six from each following byte: 0xC3 0xA9
            // gives 3, then (3 << 6) | 0x29 = 0xE9. The leads 0xC0 and 0xC1 match no branch, as
            // they could only begin overlong forms.
            c = b & 0x1F;
            extra = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            c = b & 0x0F;
            extra = 2;
        } else if (b >= 0xF0 && b <= 0xF4) {
            c = b & 0x07;
            extra = 3;
        } else {
            return std::nullopt;
        }
        // i + extra is the sequence's last byte, so a text cut off in the middle is refused before
        // the loop reads past its end.
        if (i + extra >= text.size()) return std::nullopt;
        for (size_t k = 1; k <= extra; k++) {
            auto cb = static_cast<unsigned char>(text[i + k]);
            if ((cb & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (cb & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point.
        if ((extra == 2 && c < 0x800) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF)) ||
            (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        out += c;
        i += extra + 1;
    }
    return out;
}

std::string Utf8::encode(std::u32string_view codePoints) {
    std::string out;
    for (char32_t c : codePoints) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::optional<size_t> Utf8::countCodePoints(std::string_view text) {
    auto cps = decode(text);
    if (!cps) return std::nullopt;
    return cps->size();
}

bool Utf8::isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

bool Utf8::hasControl(std::string_view text) {
    auto cps = decode(text);
    // Invalid UTF-8 answers true, so a caller that refuses text with controls refuses this too.
    if (!cps) return true;
    for (char32_t c : *cps)
        if (isControl(c)) return true;
    return false;
}

}  // namespace zv::server
