/*
 * Pins the stored form of preference values: Base64 text, 64-bit numbers split into two 32-bit
 * halves, and the tagged integer and bool lists that travel as Base64. Encoders are compared with
 * literal texts as well as round-tripped, because a round trip alone would still pass if encoder
 * and decoder changed together, and rows already saved would then no longer read. Damaged lists
 * must come back as a status with no values.
 */
#include "progress/PrefsEncoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace enc = zv::PrefsEncoding;
using enc::DecodeStatus;

namespace {

// The length comes from the string, so a zero byte inside it is kept, and a char such as 0xfb
// becomes 251 whether char is signed or not.
std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(PrefsEncoding, Base64MatchesTheStandardVectorsBothWays) {
    // The last pair reaches the two symbols that are not letters or digits: fb ff splits into
    // 111110, 111111 and 1111 padded with 00, which are 62, 63 and 60, or '+', '/' and '8'.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {"\xfb\xff", "+/8="},
    };
    for (const auto& [plain, text] : cases) {
        EXPECT_EQ(enc::base64Encode(bytes(plain)), text) << plain;
        EXPECT_EQ(enc::base64Decode(text), bytes(plain)) << text;
    }
}

TEST(PrefsEncoding, Base64RoundTripsEveryByteAtEveryPaddingLength) {
    std::vector<uint8_t> all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<uint8_t>(b));
    // The lengths run through all three remainders modulo 3, so blocks end with no, two or one
    // '='. Lengths are counted to 256 inclusive because only the last block holds the byte 255.
    for (size_t len = 0; len <= 256; ++len) {
        const std::vector<uint8_t> block(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(len));
        EXPECT_EQ(enc::base64Decode(enc::base64Encode(block)), block) << len;
    }
}

TEST(PrefsEncoding, Base64RejectsMalformedText) {
    // Whitespace and line ends are refused, not skipped, and padding may stand only at the very
    // end. The last text is built with an explicit length of 4, since a plain literal would stop
    // at its zero byte and test "Zm" instead.
    for (const std::string& text : std::vector<std::string>{"A", "AB=", "ABCDE", "A===", "====", "AB=C", "Zg==Zg==", "Zm9v\n", "Zm$v", "Zm 9", "Zm9v=", std::string("Zm\0v", 4)}) {
        EXPECT_EQ(enc::base64Decode(text), std::nullopt) << text;
    }
}

TEST(PrefsEncoding, Base64ReadsUnusedPaddingBitsRatherThanDroppingData) {
    // 'Z' is 25 and 'h' is 33, or 011001 and 100001. The first eight bits make 0x66, which is "f",
    // and the four left over are 0001 where the encoder writes zeros. The decoder ignores them
    // instead of refusing the text.
    EXPECT_EQ(enc::base64Decode("Zh=="), bytes("f"));
    EXPECT_EQ(enc::base64Decode("Zm9="), bytes("fo"));
}

TEST(PrefsEncoding, Int64SplitsIntoSignedHalvesAndJoinsBack) {
    struct Case { int64_t value; int32_t low; int32_t high; };
    const std::vector<Case> cases = {
        {0, 0, 0},
        {1, 1, 0},
        {-1, -1, -1},
        {0x7FFFFFFF, 0x7FFFFFFF, 0},
        {0x80000000LL, std::numeric_limits<int32_t>::min(), 0},            // low half with its top bit set
        {0x0000000180000000LL, std::numeric_limits<int32_t>::min(), 1},
        {0x08D9B2C3F1234567LL, static_cast<int32_t>(0xF1234567u), 0x08D9B2C3},  // a date-time of our era
        {std::numeric_limits<int64_t>::min(), 0, std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<int64_t>::max(), -1, std::numeric_limits<int32_t>::max()},
    };
    for (const auto& c : cases) {
        const auto halves = enc::splitInt64(c.value);
        EXPECT_EQ(halves.low, c.low) << c.value;
        EXPECT_EQ(halves.high, c.high) << c.value;
        // The low half has to be joined as unsigned. For 0x80000000 the halves are the smallest
        // int32 and 0, and a sign-extended low half would fill the upper 32 bits with ones.
        EXPECT_EQ(enc::joinInt64(c.low, c.high), c.value);
    }
}

TEST(PrefsEncoding, IntListHasItsExactTextAndRoundTrips) {
    // An empty list is the tag byte 1 alone. There is no count field: {1, 2} is the tag and two
    // little-endian 4-byte values, 9 bytes in all, and the reader gets the count from (9 - 1) / 4.
    EXPECT_EQ(enc::encodeIntList(std::vector<int32_t>{}), "AQ==");
    EXPECT_EQ(enc::encodeIntList(std::vector<int32_t>{1, 2}), "AQEAAAACAAAA");

    std::vector<int32_t> many;
    // The products stay within about two million either side of zero, so they fit 32 bits while
    // filling several bytes of each entry in both signs.
    for (int32_t v = -500; v < 500; ++v) many.push_back(v * 4099);
    const std::vector<std::vector<int32_t>> lists = {
        {}, {1, 2}, {std::numeric_limits<int32_t>::min(), -1, 0, 1, std::numeric_limits<int32_t>::max()}, many,
    };
    for (const auto& list : lists) {
        const auto result = enc::decodeIntList(enc::encodeIntList(list));
        EXPECT_EQ(result.status, DecodeStatus::Ok);
        EXPECT_EQ(result.values, list);
    }
}

TEST(PrefsEncoding, IntListDecodeReportsEachKindOfDamage) {
    // A block is well formed at 1 + 4n bytes, so 0, 2 and 6 bytes fail on length. The empty bool
    // list has 5 bytes, which would pass as one integer, so only its tag gives it away.
    const std::vector<std::pair<std::string, DecodeStatus>> cases = {
        {"", DecodeStatus::BadLength},                                     // empty block
        {"AQI=", DecodeStatus::BadLength},                                 // 2 bytes
        {enc::base64Encode(bytes("\x01\x02\x03\x04\x05\x06")), DecodeStatus::BadLength},
        {"AQ=", DecodeStatus::NotBase64},
        {"not base64!!", DecodeStatus::NotBase64},
        {"AgAAAAA=", DecodeStatus::WrongTag},                              // an empty bool list
        {"AA==", DecodeStatus::WrongTag},
    };
    for (const auto& [text, status] : cases) {
        const auto result = enc::decodeIntList(text);
        EXPECT_EQ(result.status, status) << text;
        EXPECT_TRUE(result.values.empty()) << text;
    }
}

TEST(PrefsEncoding, BoolListHasItsExactLayoutAndRoundTrips) {
    // The block is tag 2, a 4-byte little-endian count of 6 and one byte of bits. In the ten-entry
    // list below, entries 0 and 2 give 1 + 4 = 0x05, and entry 9 is bit 1 of the second byte,
    // 0x02.
    EXPECT_EQ(enc::encodeBoolList(std::vector<bool>(6, false)), "AgYAAAAA");
    // Element i is bit i % 8 of byte 5 + i / 8.
    EXPECT_EQ(enc::base64Decode(enc::encodeBoolList({true, false, true, false, false, false, false, false, false, true})),
              (std::vector<uint8_t>{2, 10, 0, 0, 0, 0x05, 0x02}));

    // The sizes sit on and around byte borders, where 8 entries need one byte and 9 need two. The
    // pattern repeats every 5 entries, so it differs from byte to byte and a mixed-up bit or byte
    // order shows.
    for (size_t size : {0u, 1u, 7u, 8u, 9u, 16u, 17u, 100u}) {
        std::vector<bool> list(size);
        for (size_t i = 0; i < size; ++i) list[i] = (i * 7 + 3) % 5 < 2;
        const auto result = enc::decodeBoolList(enc::encodeBoolList(list));
        EXPECT_EQ(result.status, DecodeStatus::Ok) << size;
        EXPECT_EQ(result.values, list) << size;
    }
}

TEST(PrefsEncoding, BoolListDecodeReportsEachKindOfDamage) {
    auto b64 = [](std::vector<uint8_t> block) { return enc::base64Encode(block); };
    // Tag and count take 5 bytes, so a 4-byte block fails on length before any count is used. The
    // integer list is long enough to pass as a bool list with count 1, which leaves the tag to
    // reject it.
    const std::vector<std::pair<std::string, DecodeStatus>> cases = {
        {"AgYAAAA", DecodeStatus::NotBase64},
        {"", DecodeStatus::BadLength},
        {b64({2, 0, 0, 0}), DecodeStatus::BadLength},
        {b64({2, 9, 0, 0, 0, 0xFF}), DecodeStatus::Truncated},             // 9 entries need 2 bytes
        {b64({2, 1, 0, 0, 0}), DecodeStatus::Truncated},
        {b64({2, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), DecodeStatus::Truncated},  // a negative count
        {"AQEAAAACAAAA", DecodeStatus::WrongTag},                          // an integer list
    };
    for (const auto& [text, status] : cases) {
        const auto result = enc::decodeBoolList(text);
        EXPECT_EQ(result.status, status) << text;
        EXPECT_TRUE(result.values.empty()) << text;
    }
    // Bytes past those the count needs do not change the list.
    const auto extra = enc::decodeBoolList(b64({2, 3, 0, 0, 0, 0x06, 0xFF, 0xFF}));
    EXPECT_EQ(extra.status, DecodeStatus::Ok);
    // 0x06 is binary 110, read from the lowest bit up: false, true, true.
    EXPECT_EQ(extra.values, (std::vector<bool>{false, true, true}));
}

// Every short block of every tag: a decode stays inside its block (ASan watches), and an
// integer list that reads as Ok is exactly what the encoder would have written.
TEST(PrefsEncoding, ShortBlocksOfAnyShapeDecodeSafely) {
    // 13 bytes hold up to three integers, or the 5-byte bool header with eight bytes of bits, so
    // both formats are tried at fitting and unfitting lengths.
    for (size_t len = 0; len <= 13; ++len) {
        for (uint8_t tag : {0, 1, 2, 255}) {
            for (uint8_t fill : {0x00, 0x01, 0x80, 0xFF}) {
                std::vector<uint8_t> block(len, fill);
                if (len > 0) block[0] = tag;
                const std::string text = enc::base64Encode(block);
                const auto ints = enc::decodeIntList(text);
                if (ints.status == DecodeStatus::Ok) {
                    EXPECT_EQ(enc::encodeIntList(ints.values), text);
                }
                const auto bools = enc::decodeBoolList(text);
                if (bools.status == DecodeStatus::Ok) {
                    // The bits of the list must fit in the bytes after the header. The unsigned
                    // subtraction cannot wrap here, because a status of Ok already means the block
                    // had at least 5 bytes.
                    EXPECT_LE((bools.values.size() + 7) / 8, len - 5);
                }
            }
        }
    }
}

}  // namespace
