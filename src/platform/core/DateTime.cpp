#include "platform/core/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace zv::DateTime {
namespace {

using namespace std::chrono;
using Ticks = duration<int64_t, std::ratio<1, TICKS_PER_SECOND>>;

// Where the ticks count from.
constexpr sys_days YEAR_ONE = year{1} / January / 1;

std::optional<int64_t>& nowOverride() {
    static std::optional<int64_t> ticks;
    return ticks;
}

// The zone and daylight-saving offset in force at this moment (tm_gmtoff).
seconds localOffset() {
    const std::time_t whole = system_clock::to_time_t(system_clock::now());
    std::tm local{};
    localtime_r(&whole, &local);
    return seconds{local.tm_gmtoff};
}

int64_t systemUtc() {
    // The clock's own nanoseconds would overflow counted from year 1, so the epoch's distance is added
    // in ticks.
    const Ticks sinceEpoch = duration_cast<Ticks>(system_clock::now().time_since_epoch());
    return (Ticks{sys_days{} - YEAR_ONE} + sinceEpoch).count();
}

}  // namespace

int64_t now() {
    if (nowOverride()) return *nowOverride();
    return systemUtc() + Ticks{localOffset()}.count();
}

int64_t nowUtc() {
    if (nowOverride()) return *nowOverride() - Ticks{localOffset()}.count();
    return systemUtc();
}

std::string toIsoUtc(int64_t utcTicks) {
    const auto t = sys_time<Ticks>{Ticks{utcTicks} - Ticks{sys_days{} - YEAR_ONE}};
    const sys_days day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss<milliseconds> clock{floor<milliseconds>(t - day)};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lld.%03lldZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<long long>(clock.hours().count()), static_cast<long long>(clock.minutes().count()),
                  static_cast<long long>(clock.seconds().count()), static_cast<long long>(clock.subseconds().count()));
    return text;
}

void setNowOverride(std::optional<int64_t> ticks) { nowOverride() = ticks; }

int64_t fromCivil(int y, int m, int d, int hour, int minute, int second) {
    // Whole months first (year_month folds month 13 into the next January), then days from the first of
    // that month: out-of-range fields roll over instead of making a date that does not exist.
    const year_month month = year{y} / January + months{m - 1};
    const sys_days date = sys_days{month / 1} + days{d - 1};
    return Ticks{date - YEAR_ONE + hours{hour} + minutes{minute} + seconds{second}}.count();
}

}  // namespace zv::DateTime
