#pragma once
// Strict UTF-8 for what players send: shortest forms only, no surrogates, nothing past U+10FFFF.

#include <optional>
#include <string>
#include <string_view>

namespace zv::server {

class Utf8 {
public:
    // The code points of text; nullopt when it is not valid UTF-8.
    static std::optional<std::u32string> decode(std::string_view text);
    static std::string encode(std::u32string_view codePoints);
    // How many code points text holds; nullopt when it is not valid UTF-8.
    static std::optional<size_t> countCodePoints(std::string_view text);
    // True when text (valid UTF-8) holds a C0 or C1 control character or DEL, or a character that
    // reorders or hides text (bidirectional controls, line and paragraph separators).
    static bool hasControl(std::string_view text);
    static bool isControl(char32_t c);
};

}  // namespace zv::server
