#pragma once
// The sizes and ranges of what a request may carry (server/API.md lists them with each route).

#include "PngPicture.h"

#include <cstddef>
#include <cstdint>

namespace zv::server::RequestLimits {

inline constexpr size_t BODY_BYTES = 4 * 1024;  // any JSON body not named below
inline constexpr size_t SAVE_DATA_BYTES = 1024 * 1024;
// The saved game's data travels as Base64 (4 characters for 3 bytes) beside its metadata.
inline constexpr size_t SAVE_BODY_BYTES = (SAVE_DATA_BYTES + 2) / 3 * 4 + 4 * 1024;
inline constexpr size_t SAVE_DESCRIPTION_CHARS = 200;
inline constexpr int64_t SAVE_PLAYED_MS_MAX = 100LL * 365 * 24 * 3600 * 1000;  // a century of play
inline constexpr size_t EVENTS_BODY_BYTES = 256 * 1024;
inline constexpr size_t EVENTS_PER_BATCH = 500;
inline constexpr size_t EVENT_NAME_CHARS = 64;
inline constexpr size_t EVENT_TIME_CHARS = 40;
inline constexpr size_t EVENT_PARAMS = 32;
inline constexpr size_t EVENT_PARAM_NAME_CHARS = 64;
inline constexpr size_t EVENT_PARAM_TEXT_CHARS = 256;
inline constexpr size_t PICTURE_BYTES = PngPicture::MAX_BYTES;
inline constexpr size_t ACHIEVEMENT_ID_CHARS = 64;
inline constexpr int64_t ACHIEVEMENT_STEPS_MAX = 1'000'000'000;
inline constexpr int32_t CHARACTER_MAX = 9999;
inline constexpr int64_t LIST_MAX = 100;      // entries in one leaderboard read
inline constexpr int64_t LIST_DEFAULT = 10;
inline constexpr int64_t SCORE_MAX = 1'000'000'000'000LL;  // past any unit's range
// What the HTTP layer reads at most: the largest body above.
inline constexpr size_t MAX_BODY_BYTES = SAVE_BODY_BYTES;

}  // namespace zv::server::RequestLimits
