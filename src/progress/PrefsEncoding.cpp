/*
 * Turns int lists, bool lists and 64-bit values into forms that a store of plain ints and text can
 * hold, and back again. A list is first laid out as a byte block, a tag byte followed by
 * little-endian data, and that block is then written as Base64 text. Decoding runs the same path
 * backwards and checks the text, the block's length and its tag before reading any value, so bad
 * input comes back as a status with an empty list. The functions share no mutable state and can be
 * called in any order.
 */
#include "progress/PrefsEncoding.h"

#include <array>

namespace zv::PrefsEncoding {
namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of a Base64 digit, or -1.
int digitValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Low byte first whatever the machine's own byte order: 258 is appended as 2, 1, 0, 0.
void putUint32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Does no bounds check; the caller must have made sure that at + 4 bytes exist.
uint32_t getUint32(const std::vector<uint8_t>& in, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in[at + i]) << (8 * i);
    return v;
}

}  // namespace

std::string base64Encode(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t n = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += ALPHABET[(n >> 18) & 63];
        out += ALPHABET[(n >> 12) & 63];
        out += ALPHABET[(n >> 6) & 63];
        out += ALPHABET[n & 63];
    }
    const size_t rest = bytes.size() - i;
    // One or two bytes are left over and still fill a whole quad: the single byte 65 becomes
    // "QQ==".
    if (rest > 0) {
        const uint32_t n = (uint32_t{bytes[i]} << 16) | (rest == 2 ? uint32_t{bytes[i + 1]} << 8 : 0);
        out += ALPHABET[(n >> 18) & 63];
        out += ALPHABET[(n >> 12) & 63];
        out += rest == 2 ? ALPHABET[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Empty text decodes to an empty vector, not nullopt, so the list decoders must reject an empty
// block themselves. Line breaks, spaces and a misplaced '=' fail the whole text.
std::optional<std::vector<uint8_t>> base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t q = 0; q < text.size(); q += 4) {
        const bool last = q + 4 == text.size();
        // Padding may only end the last quad: "xx==" or "xxx=".
        int padding = 0;
        if (last && text[q + 3] == '=') padding = text[q + 2] == '=' ? 2 : 1;
        uint32_t n = 0;
        for (int k = 0; k < 4 - padding; ++k) {
            const int d = digitValue(text[q + k]);
            if (d < 0) return std::nullopt;
            n |= static_cast<uint32_t>(d) << (18 - 6 * k);
        }
        // Unused low bits of a padded quad are not checked: a text that differs only there still
        // holds the player's data, so it is read rather than thrown away.
        out.push_back(static_cast<uint8_t>(n >> 16));
        if (padding < 2) out.push_back(static_cast<uint8_t>(n >> 8));
        if (padding < 1) out.push_back(static_cast<uint8_t>(n));
    }
    return out;
}

SplitInt64 splitInt64(int64_t value) {
    const auto bits = static_cast<uint64_t>(value);
    return {static_cast<int32_t>(static_cast<uint32_t>(bits)), static_cast<int32_t>(static_cast<uint32_t>(bits >> 32))};
}

// The low half goes through uint32_t first; widened directly, a negative one would sign-extend and
// overwrite the high half with ones.
int64_t joinInt64(int32_t low, int32_t high) {
    const uint64_t bits = (static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) | static_cast<uint32_t>(low);
    return static_cast<int64_t>(bits);
}

std::string encodeIntList(std::span<const int32_t> values) {
    std::vector<uint8_t> block;
    block.reserve(1 + 4 * values.size());
    block.push_back(INT_LIST_TAG);
    for (const int32_t v : values) putUint32(block, static_cast<uint32_t>(v));
    return base64Encode(block);
}

IntListResult decodeIntList(std::string_view text) {
    const auto block = base64Decode(text);
    if (!block) return {DecodeStatus::NotBase64, {}};
    // An empty list is the tag byte alone, so a valid size is 1, 5, 9 and so on.
    if (block->empty() || (block->size() - 1) % 4 != 0) return {DecodeStatus::BadLength, {}};
    if ((*block)[0] != INT_LIST_TAG) return {DecodeStatus::WrongTag, {}};
    IntListResult result;
    result.values.reserve((block->size() - 1) / 4);
    for (size_t at = 1; at < block->size(); at += 4) result.values.push_back(static_cast<int32_t>(getUint32(*block, at)));
    return result;
}

// Entry i is bit i % 8 of byte 5 + i / 8, after the tag and the four-byte count. Ten entries take
// 7 bytes, with entry 9 in bit 1 of byte 6.
std::string encodeBoolList(const std::vector<bool>& values) {
    std::vector<uint8_t> block;
    block.reserve(5 + (values.size() + 7) / 8);
    block.push_back(BOOL_LIST_TAG);
    putUint32(block, static_cast<uint32_t>(values.size()));
    block.resize(5 + (values.size() + 7) / 8, 0);
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i]) block[5 + i / 8] |= static_cast<uint8_t>(1u << (i % 8));
    }
    return base64Encode(block);
}

BoolListResult decodeBoolList(std::string_view text) {
    const auto block = base64Decode(text);
    if (!block) return {DecodeStatus::NotBase64, {}};
    if (block->size() <= 4) return {DecodeStatus::BadLength, {}};
    if ((*block)[0] != BOOL_LIST_TAG) return {DecodeStatus::WrongTag, {}};
    // The count is unsigned here, so a negative stored count asks for more bytes than any block has.
    const uint64_t count = getUint32(*block, 1);
    // The 64-bit count keeps + 7 from wrapping, and the size check above keeps the subtraction
    // from going below zero. Surplus bytes are accepted.
    if ((count + 7) / 8 > block->size() - 5) return {DecodeStatus::Truncated, {}};
    BoolListResult result;
    result.values.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < result.values.size(); ++i) result.values[i] = ((*block)[5 + i / 8] >> (i % 8)) & 1;
    return result;
}

}  // namespace zv::PrefsEncoding
