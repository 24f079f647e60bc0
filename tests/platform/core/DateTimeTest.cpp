#include "platform/core/DateTime.h"

#include <gtest/gtest.h>

namespace zv {

TEST(DateTimeTest, UtcTicksReadAsIso8601WithMilliseconds) {
    struct Case {
        int64_t ticks;
        const char* text;
    };
    const Case cases[] = {
        {DateTime::fromCivil(2026, 12, 24, 14, 5, 3) + DateTime::TICKS_PER_SECOND / 4, "2026-12-24T14:05:03.250Z"},
        {DateTime::fromCivil(2024, 2, 29), "2024-02-29T00:00:00.000Z"},
        {DateTime::fromCivil(1, 1, 1), "0001-01-01T00:00:00.000Z"},
    };
    for (const Case& c : cases) EXPECT_EQ(DateTime::toIsoUtc(c.ticks), c.text);
}

TEST(DateTimeTest, AnOverrideMovesTheLocalAndTheUtcClockTogether) {
    const int64_t local = DateTime::fromCivil(2026, 6, 1, 12);
    DateTime::setNowOverride(local);
    const int64_t offset = DateTime::now() - DateTime::nowUtc();
    DateTime::setNowOverride(local + 60 * DateTime::TICKS_PER_SECOND);
    EXPECT_EQ(DateTime::now() - DateTime::nowUtc(), offset);
    EXPECT_EQ(DateTime::now(), local + 60 * DateTime::TICKS_PER_SECOND);
    DateTime::setNowOverride(std::nullopt);
}

}  // namespace zv
