// Fuzzes the stored-list decoders (PrefsEncoding): any text decodes without reading past it, and a
// decoded list encodes and decodes back to itself. The raw bytes, taken as values, also round-trip.

#include "progress/PrefsEncoding.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

using namespace zv::PrefsEncoding;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);

    IntListResult ints = decodeIntList(text);
    // A refused text must leave no partly decoded values behind.
    if (ints.status != DecodeStatus::Ok && !ints.values.empty()) __builtin_trap();
    // Values are compared, not text, so input that differs from the encoder's own form is still
    // accepted.
    if (ints.status == DecodeStatus::Ok && decodeIntList(encodeIntList(ints.values)).values != ints.values)
        __builtin_trap();

    BoolListResult bools = decodeBoolList(text);
    if (bools.status != DecodeStatus::Ok && !bools.values.empty()) __builtin_trap();
    if (bools.status == DecodeStatus::Ok && decodeBoolList(encodeBoolList(bools.values)).values != bools.values)
        __builtin_trap();

    if (auto bytes = base64Decode(text)) {
        if (base64Decode(base64Encode(*bytes)) != bytes) __builtin_trap();
    }

    // Whole 4-byte groups only: 10 bytes give 2 values and the last 2 bytes are unused. They are
    // copied because the input may not be aligned for int32_t.
    std::vector<int32_t> values(size / 4);
    if (!values.empty()) std::memcpy(values.data(), data, values.size() * 4);
    IntListResult back = decodeIntList(encodeIntList(values));
    if (!values.empty() && (back.status != DecodeStatus::Ok || back.values != values)) __builtin_trap();

    std::vector<bool> bits;
    // Lowest bit first, so a byte of 5 starts true, false, true; at most 4096 bits, the first 512
    // bytes, are used.
    for (size_t i = 0; i < size * 8 && i < 4096; i++) bits.push_back((data[i / 8] >> (i % 8)) & 1);
    BoolListResult bitsBack = decodeBoolList(encodeBoolList(bits));
    // Unlike the integer check, this one holds for an empty list too.
    if (bitsBack.status != DecodeStatus::Ok || bitsBack.values != bits) __builtin_trap();
    return 0;
}
