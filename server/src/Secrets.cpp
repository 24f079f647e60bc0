/*
 * Makes the secrets, writes them as text and checks the form of text that claims to be one. Both
 * tokens and friend codes draw on randomBytes, and hex writes tokens as well as their hashes, so
 * the two look alike: 64 lower-case digits. The form checks look at length and characters only,
 * not at whether a secret was ever issued.
 */
#include "Secrets.h"

#include <openssl/sha.h>
#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace zv::server {
namespace {

std::string hex(const unsigned char* p, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; i++) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

}  // namespace

std::string Secrets::randomBytes(size_t n) {
    std::string out(n, '\0');
    size_t got = 0;
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
    // continues from got until the string is full.
    while (got < n) {
        ssize_t r = getrandom(out.data() + got, n - got, 0);
        if (r < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("getrandom: ") + std::strerror(errno));
        }
        got += static_cast<size_t>(r);
    }
    return out;
}

std::string Secrets::newToken() {
    std::string bytes = randomBytes(TOKEN_BYTES);
    return hex(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

bool Secrets::isTokenForm(const std::string& text) {
    if (text.size() != TOKEN_BYTES * 2) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string Secrets::hashToken(const std::string& token) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest);
    return hex(digest, sizeof digest);
}

std::string Secrets::newFriendCode() {
    const std::string alphabet = FRIEND_CODE_ALPHABET;
    std::string out;
    // Rejection sampling keeps every character equally likely.
    const unsigned limit = 256 - 256 % alphabet.size();
    while (out.size() < static_cast<size_t>(FRIEND_CODE_LENGTH)) {
        // Sixteen bytes are usually enough for eight characters; the outer loop draws more when
        // too many were rejected.
        for (unsigned char b : randomBytes(16)) {
            // The alphabet has 31 characters, so limit is 248. Bytes 248 to 255 would wrap round
            // to the first eight characters and make those likelier.
            if (b >= limit) continue;
            out += alphabet[b % alphabet.size()];
            if (out.size() == static_cast<size_t>(FRIEND_CODE_LENGTH)) break;
        }
    }
    return out;
}

bool Secrets::isFriendCodeForm(const std::string& text) {
    if (text.size() != static_cast<size_t>(FRIEND_CODE_LENGTH)) return false;
    // strchr also finds the alphabet's terminating zero, so a zero character inside text needs its
    // own refusal.
    for (char c : text)
        if (!std::strchr(FRIEND_CODE_ALPHABET, c) || c == '\0') return false;
    return true;
}

}  // namespace zv::server
