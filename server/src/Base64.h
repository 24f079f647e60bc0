#pragma once
// Standard Base64 (RFC 4648, with padding) for the saved game's bytes inside JSON, over OpenSSL's
// block coder, with the strictness it lacks: no white space, padding only at the end.

#include <optional>
#include <string>

namespace zv::server {

class Base64 {
public:
    static std::string encode(const std::string& bytes);
    // nullopt for text that is not canonical Base64.
    static std::optional<std::string> decode(const std::string& text);
    // The bytes that text of that many characters decodes to, at most.
    static size_t decodedSizeBound(size_t chars) { return chars / 4 * 3; }
};

}  // namespace zv::server
