#include "platform/core/DateTime.h"

#include <chrono>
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

}  // namespace

int64_t now() {
    if (nowOverride()) return *nowOverride();
    const auto clock = system_clock::now();
    const std::time_t whole = system_clock::to_time_t(clock);
    std::tm local{};
    localtime_r(&whole, &local);
    // tm_gmtoff carries the zone and daylight-saving offset in force at this moment. The clock's own
    // nanoseconds would overflow counted from year 1, so the epoch's distance is added in ticks.
    const Ticks sinceEpoch = duration_cast<Ticks>(clock.time_since_epoch());
    return (Ticks{sys_days{} - YEAR_ONE} + sinceEpoch + seconds{local.tm_gmtoff}).count();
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
