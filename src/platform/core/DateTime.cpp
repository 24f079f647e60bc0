#include "platform/core/DateTime.h"

#include "platform/core/Time.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace zv::DateTime {
namespace {

using namespace std::chrono;
using Ticks = duration<int64_t, std::ratio<1, TICKS_PER_SECOND>>;

// Where the ticks count from.
constexpr sys_days YEAR_ONE = year{1} / January / 1;

struct Clock {
    std::optional<int64_t> override;
    // The start: local ticks, the zone's offset then (local - UTC), and the game time it was set at.
    std::optional<int64_t> start;
    int64_t startZone = 0;
    double startGameTime = 0;
    int64_t jump = 0;
};

Clock& clock() {
    static Clock c;
    return c;
}

// Ticks of game time since the start.
int64_t sinceStart() {
    return static_cast<int64_t>(std::llround((Time::time() - clock().startGameTime) * TICKS_PER_SECOND));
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
    const Clock& c = clock();
    if (c.override) return *c.override;
    if (c.start) return *c.start + sinceStart() + c.jump;
    return systemUtc() + Ticks{localOffset()}.count() + c.jump;
}

int64_t nowUtc() {
    const Clock& c = clock();
    if (c.override) return *c.override - Ticks{localOffset()}.count();
    if (c.start) return *c.start - c.startZone + sinceStart() + c.jump;
    return systemUtc() + c.jump;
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

void setNowOverride(std::optional<int64_t> ticks) { clock().override = ticks; }

void startAt(int64_t localTicks) {
    Clock& c = clock();
    c.start = localTicks;
    c.startGameTime = Time::time();
    // The zone's offset at that local time: mktime finds the moment, localtime_r its offset.
    const sys_days date = floor<days>(sys_time<Ticks>{Ticks{localTicks} - Ticks{sys_days{} - YEAR_ONE}});
    const year_month_day ymd{date};
    const auto secondsOfDay = floor<seconds>(Ticks{localTicks} - Ticks{date - YEAR_ONE});
    std::tm fields{};
    fields.tm_year = static_cast<int>(ymd.year()) - 1900;
    fields.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
    fields.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
    fields.tm_sec = static_cast<int>(secondsOfDay.count());  // mktime spreads it over hours and minutes
    fields.tm_isdst = -1;
    const std::time_t moment = std::mktime(&fields);
    std::tm local{};
    c.startZone = moment != static_cast<std::time_t>(-1) && localtime_r(&moment, &local)
                      ? Ticks{seconds{local.tm_gmtoff}}.count()
                      : Ticks{localOffset()}.count();
}

void advance(double seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    Clock& c = clock();
    const double total = std::min(static_cast<double>(c.jump) / TICKS_PER_SECOND + seconds, MAX_JUMP_SECONDS);
    c.jump = static_cast<int64_t>(std::llround(total * TICKS_PER_SECOND));
}

void resetClock() {
    Clock fresh;
    fresh.override = clock().override;
    clock() = fresh;
}

std::optional<int64_t> parseLocal(const std::string& text) {
    // YYYY-MM-DDTHH:MM:SS, every field its full width.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    auto field = [&](size_t at, size_t width) -> std::optional<int> {
        int v = 0;
        const char* first = text.data() + at;
        for (size_t i = 0; i < width; i++)
            if (first[i] < '0' || first[i] > '9') return std::nullopt;
        std::from_chars(first, first + width, v);
        return v;
    };
    auto y = field(0, 4), mo = field(5, 2), d = field(8, 2), h = field(11, 2), mi = field(14, 2), s = field(17, 2);
    if (!y || !mo || !d || !h || !mi || !s || *y < 1) return std::nullopt;
    const year_month_day date{year{*y}, month{static_cast<unsigned>(*mo)}, day{static_cast<unsigned>(*d)}};
    if (!date.ok() || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;
    return fromCivil(*y, *mo, *d, *h, *mi, *s);
}

int64_t fromCivil(int y, int m, int d, int hour, int minute, int second) {
    // Whole months first (year_month folds month 13 into the next January), then days from the first of
    // that month: out-of-range fields roll over instead of making a date that does not exist.
    const year_month month = year{y} / January + months{m - 1};
    const sys_days date = sys_days{month / 1} + days{d - 1};
    return Ticks{date - YEAR_ONE + hours{hour} + minutes{minute} + seconds{second}}.count();
}

Civil toCivil(int64_t ticks) {
    const auto t = sys_time<Ticks>{Ticks{ticks} - Ticks{sys_days{} - YEAR_ONE}};
    const sys_days day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss<seconds> clock{floor<seconds>(t - day)};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(clock.hours().count()),
            static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count())};
}

}  // namespace zv::DateTime
