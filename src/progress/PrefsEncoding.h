#pragma once
// The byte encodings that Prefs keeps on top of the settings store's ints and texts. Pure functions
// with no logging, so that they can be fuzzed: a decode never reads past its input, whatever it is.
//
//   Base64          standard alphabet with '=' padding
//   64-bit split    two signed 32-bit halves of an int64
//   integer list    Base64 of [1][each int32, least significant byte first]
//   bool list       Base64 of [2][count as int32, LSB first][bit i of byte 5 + i / 8 = element i]

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zv::PrefsEncoding {

inline constexpr uint8_t INT_LIST_TAG = 1;
inline constexpr uint8_t BOOL_LIST_TAG = 2;

std::string base64Encode(std::span<const uint8_t> bytes);
// nullopt unless text is whole Base64 quads with padding only at the end (no whitespace).
std::optional<std::vector<uint8_t>> base64Decode(std::string_view text);

struct SplitInt64 {
    int32_t low = 0;
    int32_t high = 0;
};
// The low and high 32 bits of value, each taken as a signed int with the same bits.
SplitInt64 splitInt64(int64_t value);
int64_t joinInt64(int32_t low, int32_t high);

// Why a stored list could not be read.
enum class DecodeStatus {
    Ok,
    NotBase64,
    BadLength,  // the block's length cannot hold a list of this kind
    Truncated,  // a bool list whose count needs more bytes than follow it
    WrongTag,   // byte 0 names another kind
};

struct IntListResult {
    DecodeStatus status = DecodeStatus::Ok;
    std::vector<int32_t> values;  // empty unless status is Ok
};

struct BoolListResult {
    DecodeStatus status = DecodeStatus::Ok;
    std::vector<bool> values;  // empty unless status is Ok
};

std::string encodeIntList(std::span<const int32_t> values);
// A block of length 0, or one whose length after the tag is not whole ints, is BadLength.
IntListResult decodeIntList(std::string_view text);

std::string encodeBoolList(const std::vector<bool>& values);
// A block of 4 bytes or fewer is BadLength; bytes beyond those the count needs are ignored.
BoolListResult decodeBoolList(std::string_view text);

}  // namespace zv::PrefsEncoding
