/*
 * Checks a clock that counts in ticks: turning ticks into ISO text, reading local date text back,
 * and moving the clock by override, by game time and by forward jumps. The override, the started
 * clock and Time are static state shared between tests, so a test that sets one puts it back
 * before it ends. The machine's zone is not known here, so tests only require that now() minus
 * nowUtc() stays the same.
 */
#include "platform/core/DateTime.h"

#include "platform/core/Time.h"

#include <gtest/gtest.h>

namespace zv {

TEST(DateTimeTest, UtcTicksReadAsIso8601WithMilliseconds) {
    struct Case {
        int64_t ticks;
        const char* text;
    };
    // A quarter second must print as .250, trailing zero included, and year 1 must be padded to
    // four digits.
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

TEST(DateTimeTest, ALocalDateAndTimeIsReadOnlyWhenItExists) {
    EXPECT_EQ(DateTime::parseLocal("2026-12-24T09:30:05"), DateTime::fromCivil(2026, 12, 24, 9, 30, 5));
    EXPECT_EQ(DateTime::parseLocal("2024-02-29T23:59:59"), DateTime::fromCivil(2024, 2, 29, 23, 59, 59));
    // Year 1 begins at tick 0, so 0 is a valid time here.
    EXPECT_EQ(DateTime::parseLocal("0001-01-01T00:00:00"), 0);
    // Two of these have the right length of 19 characters but a wrong shape: "+026" has a sign
    // where a digit belongs, and "2026-1-24T10:00:000" has its separators shifted.
    for (const char* bad : {"2026-02-29T10:00:00", "2026-13-01T10:00:00", "2026-12-24T24:00:00", "2026-12-24T10:60:00",
                            "2026-12-24T10:00:60", "0000-01-01T00:00:00", "2026-12-24 10:00:00", "2026-12-24T10:00",
                            "2026-12-24T10:00:00Z", "+026-12-24T10:00:00", "2026-1-24T10:00:000", ""})
        EXPECT_FALSE(DateTime::parseLocal(bad)) << bad;
}

TEST(DateTimeTest, AStartedClockMovesWithTheGamesTimeAndJumpsForward) {
    Time::reset();
    const int64_t start = DateTime::fromCivil(2026, 3, 29, 1, 30);
    const int64_t second = DateTime::TICKS_PER_SECOND;
    DateTime::startAt(start);
    EXPECT_EQ(DateTime::now(), start);
    const int64_t zone = DateTime::now() - DateTime::nowUtc();
    // Four frames of 0.05 s add 0.2 s, hence second / 5 below.
    for (int i = 0; i < 4; i++) Time::beginFrame(0.05f);
    EXPECT_NEAR(DateTime::now(), start + second / 5, second / 1000);
    DateTime::advance(90);
    DateTime::advance(-5);  // ignored
    EXPECT_NEAR(DateTime::now(), start + 90 * second + second / 5, second / 1000);
    EXPECT_EQ(DateTime::now() - DateTime::nowUtc(), zone) << "the zone is kept through the run";
    // The earlier 90 s count towards the cap: the expected time is the cap plus 0.2 s, not the cap
    // plus 90 s.
    DateTime::advance(1e300);
    EXPECT_NEAR(DateTime::now(), start + static_cast<int64_t>(DateTime::MAX_JUMP_SECONDS) * second + second / 5,
                second / 1000)
        << "the jumps' sum stops at its cap";

    DateTime::setNowOverride(start - second);
    EXPECT_EQ(DateTime::now(), start - second) << "an override pins the clock";
    DateTime::setNowOverride(std::nullopt);
    DateTime::resetClock();
    Time::reset();
    DateTime::setNowOverride(7);
    DateTime::resetClock();
    EXPECT_EQ(DateTime::now(), 7) << "a reset leaves a test's override";
    DateTime::setNowOverride(std::nullopt);
}

}  // namespace zv
