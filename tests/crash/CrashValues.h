#pragma once
// The batch of values the crash child writes for counter k, shared with the test that checks them: an
// int, a float, a text whose size varies from a few bytes to about 20 KB (so that a flush spans many
// pages of the log), and a Prefs value. All of them follow from k, so one read tells which batch is on
// disk and whether it is whole.

#include "platform/store/SettingsStore.h"
#include "progress/Prefs.h"

#include <cstdint>
#include <string>

namespace zv::crash {

inline constexpr const char* COUNTER_KEY = "crash_counter";
inline constexpr const char* HALF_KEY = "crash_half";
inline constexpr const char* TEXT_KEY = "crash_text";
inline constexpr const char* MISSION_KEY = "crash_mission";  // a Prefs mission id

inline float half(int32_t k) { return static_cast<float>(k) * 0.5f; }
inline int32_t mission(int32_t k) { return k * 3; }
inline std::string text(int32_t k) {
    size_t size = static_cast<size_t>(k) * 7919u % 20000u;
    return "batch " + std::to_string(k) + " " + std::string(size, static_cast<char>('a' + k % 26));
}

// Sets batch k; the caller flushes.
inline void write(SettingsStore& store, int32_t k) {
    store.setInt(COUNTER_KEY, k);
    store.setFloat(HALF_KEY, half(k));
    store.setString(TEXT_KEY, text(k));
    Prefs::saveMissionProgress(MISSION_KEY, mission(k));
}

}  // namespace zv::crash
