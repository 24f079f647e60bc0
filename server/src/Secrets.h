#pragma once
// The account secrets: tokens drawn from the kernel's random source (getrandom), stored only as their
// SHA-256, and the short friend codes players read to each other.

#include <string>

namespace zv::server {

class Secrets {
public:
    // Characters of a friend code: no 0/O or 1/I/L, so that a code read aloud or typed is not mistaken.
    static constexpr const char* FRIEND_CODE_ALPHABET = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
    static constexpr int FRIEND_CODE_LENGTH = 8;
    static constexpr int TOKEN_BYTES = 32;  // 256 bits

    // A new bearer token: 64 lower-case hexadecimal digits. Throws std::runtime_error when the
    // kernel's random source fails (never a weaker one instead).
    static std::string newToken();
    // True for text of a token's form (64 lower-case hexadecimal digits).
    static bool isTokenForm(const std::string& text);
    // The hash stored in place of a token: its SHA-256, in lower-case hexadecimal.
    static std::string hashToken(const std::string& token);
    // A new friend code of FRIEND_CODE_LENGTH characters of FRIEND_CODE_ALPHABET.
    static std::string newFriendCode();
    // True for text of a friend code's form.
    static bool isFriendCodeForm(const std::string& text);

    // n bytes from the kernel's random source.
    static std::string randomBytes(size_t n);
};

}  // namespace zv::server
