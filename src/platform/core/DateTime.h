#pragma once
// Date-times as the game stores them: 64-bit counts of 100-nanosecond ticks since 00:00 on
// 1 January of year 1 (proleptic Gregorian calendar), in the device's local time.

#include <cstdint>
#include <optional>
#include <string>

namespace zv::DateTime {

inline constexpr int64_t TICKS_PER_SECOND = 10'000'000;
inline constexpr int64_t TICKS_PER_DAY = TICKS_PER_SECOND * 86'400;

// The current local date-time in ticks (or the test override while one is set).
int64_t now();

// The current date-time in UTC ticks, from the same clock as now() (an override moves both).
int64_t nowUtc();
// UTC ticks as ISO-8601 with milliseconds: "2026-12-24T14:05:03.250Z".
std::string toIsoUtc(int64_t utcTicks);

// Tests pin now() to ticks; nullopt returns to the device clock.
void setNowOverride(std::optional<int64_t> ticks);

// Ticks of a calendar date and time of day; month 1..12, day 1..31, years as std::chrono::year holds
// them (-32767..32767). No range checks: out-of-range months and days roll over as whole months and days.
int64_t fromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

}  // namespace zv::DateTime
