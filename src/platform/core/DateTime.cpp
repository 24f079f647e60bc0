#include "platform/core/DateTime.h"

#include <chrono>
#include <ctime>

namespace zv::DateTime {
namespace {

std::optional<int64_t>& nowOverride() {
    static std::optional<int64_t> ticks;
    return ticks;
}

// Days from 1 January of year 1 to the given date (month 1..12), proleptic Gregorian.
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day) {
    // Fold the month into the year first, then count from March so that the leap day ends the year.
    year += (month - 1) / 12;
    month = (month - 1) % 12 + 1;
    if (month < 1) {
        month += 12;
        year -= 1;
    }
    if (month <= 2) year -= 1;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // era * 146097 + dayOfEra counts from 1 March of year 0; 1 January of year 1 is day 306 of that count.
    return era * 146097 + dayOfEra - 306;
}

}  // namespace

int64_t now() {
    if (nowOverride()) return *nowOverride();
    using namespace std::chrono;
    const auto clock = system_clock::now();
    const auto sinceEpoch = duration_cast<duration<int64_t, std::ratio<1, TICKS_PER_SECOND>>>(clock.time_since_epoch());
    const std::time_t seconds = system_clock::to_time_t(clock);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_gmtoff carries the zone and daylight-saving offset in force at this moment.
    return fromCivil(1970, 1, 1) + sinceEpoch.count() + static_cast<int64_t>(local.tm_gmtoff) * TICKS_PER_SECOND;
}

void setNowOverride(std::optional<int64_t> ticks) { nowOverride() = ticks; }

int64_t fromCivil(int year, int month, int day, int hour, int minute, int second) {
    const int64_t seconds = static_cast<int64_t>(hour) * 3600 + static_cast<int64_t>(minute) * 60 + second;
    return daysFromCivil(year, month, day) * TICKS_PER_DAY + seconds * TICKS_PER_SECOND;
}

}  // namespace zv::DateTime
