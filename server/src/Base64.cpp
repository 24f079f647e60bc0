/*
 * Turns bytes into Base64 text and back through OpenSSL's block functions. Decoding checks the
 * alphabet and padding first, then corrects the length and compares a fresh encoding with the
 * input.
 */
#include "Base64.h"

#include <openssl/evp.h>

namespace zv::server {

std::string Base64::encode(const std::string& bytes) {
    // Every started group of 3 bytes takes 4 characters: 4 bytes give 4 * (6 / 3) = 8.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::optional<std::string> Base64::decode(const std::string& text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t pad = 0;
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (c == '=') {
            // Only the last one or two characters may be padding.
            if (i + 2 < text.size()) return std::nullopt;
            // Once padding has begun, another letter is refused, as in "AB=C".
            pad++;
        } else if (!alpha || pad > 0) {
            return std::nullopt;
        }
    }
    if (text.empty()) return std::string();
    std::string out(text.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0 || static_cast<size_t>(n) < pad) return std::nullopt;
    // OpenSSL counts padding as zero bytes: "QQ==" yields 3, less 2 leaves "A". "QR==" yields "A"
    // too, but encodes back as "QQ==" and is refused.
    out.resize(static_cast<size_t>(n) - pad);
    // Canonical only: the bits the padding hides are zero (one text, one meaning).
    if (encode(out) != text) return std::nullopt;
    return out;
}

}  // namespace zv::server
