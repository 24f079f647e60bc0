#pragma once
// Date-times as the game stores them: 64-bit counts of 100-nanosecond ticks since 00:00 on
// 1 January of year 1 (proleptic Gregorian calendar), in the device's local time.

#include <cstdint>
#include <optional>
#include <string>

namespace zv::DateTime {

inline constexpr int64_t TICKS_PER_SECOND = 10'000'000;
inline constexpr int64_t TICKS_PER_DAY = TICKS_PER_SECOND * 86'400;

// The clock the game reads. In order: a test's override (pinned: nothing moves it); else a start
// (startAt) moved on by the game's own time since; else the device clock. Jumps (advance) add to the
// last two. A headless run with --clock starts it, so that its dates are repeatable; the engine resets
// it when it goes.

// The current local date-time in ticks.
int64_t now();

// The current date-time in UTC ticks, from the same clock as now() (an override moves both).
int64_t nowUtc();
// UTC ticks as ISO-8601 with milliseconds: "2026-12-24T14:05:03.250Z".
std::string toIsoUtc(int64_t utcTicks);

// Tests pin now() to ticks; nullopt returns to the clock below it.
void setNowOverride(std::optional<int64_t> ticks);

// From here the clock reads localTicks, and then moves with the game's time (Time::time()): a second of
// play is a second of the clock. Its zone offset is the one in force at localTicks, kept for the run.
void startAt(int64_t localTicks);
// The clock jumps forward by seconds (a phone left in a drawer). A negative or non-finite value is
// ignored; the sum of the jumps stops at MAX_JUMP_SECONDS.
void advance(double seconds);
inline constexpr double MAX_JUMP_SECONDS = 100.0 * 366 * 86'400;
// The device clock again: no start, no jumps (a test's override stays as it is).
void resetClock();

// "YYYY-MM-DDTHH:MM:SS" (a local date and time of day that exists, years 1 to 9999) in ticks; nullopt
// for anything else.
std::optional<int64_t> parseLocal(const std::string& text);

// Ticks of a calendar date and time of day; month 1..12, day 1..31, years as std::chrono::year holds
// them (-32767..32767). No range checks: out-of-range months and days roll over as whole months and days.
int64_t fromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// The calendar date and time of day of ticks (the reverse of fromCivil); month 1..12, day 1..31.
struct Civil {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};
Civil toCivil(int64_t ticks);

}  // namespace zv::DateTime
