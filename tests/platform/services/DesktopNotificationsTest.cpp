// The desktop's notification service without a desktop: the schedule it keeps while the game runs
// (replaced by id, cancelled, posted once due by the game's clock), the Notify call it makes, and a
// session bus that is not there, which costs one log line however often a post is tried.

#include "support/HeadlessGame.h"
#include "support/LogCapture.h"
#include "support/ScopedEnv.h"

#include "platform/core/DateTime.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/FreedesktopNotifier.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

constexpr int64_t SECOND = DateTime::TICKS_PER_SECOND;

NotificationParams reminder(int32_t id, double delay, const std::string& message) {
    NotificationParams p;
    p.id = id;
    p.delaySeconds = delay;
    p.title = "Zorvane";
    p.message = message;
    return p;
}

class DesktopNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override { DateTime::setNowOverride(NOW); }
    void TearDown() override { DateTime::setNowOverride(std::nullopt); }
    const int64_t NOW = DateTime::fromCivil(2026, 12, 24, 18, 0, 0);
    // No session bus (and no user service manager to stop timers on) in this test's world.
    test::TempDir nowhere;
    test::ScopedEnv bus{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zorvane-test-bus"};
    test::ScopedEnv path{"PATH", nowhere.path().c_str()};
};

TEST_F(DesktopNotificationsTest, TheNotifyCallCarriesTheTextsAndReplacesByTheServersId) {
    NotificationParams p = reminder(2, 60, "One more climb?");
    FreedesktopNotifier::NotifyCall c = FreedesktopNotifier::notifyCall(p, 0);
    EXPECT_EQ(c.appName, "Zorvane");
    EXPECT_EQ(c.replacesId, 0u);
    EXPECT_EQ(c.summary, "Zorvane");
    EXPECT_EQ(c.body, "One more climb?");
    EXPECT_TRUE(c.actions.empty());
    EXPECT_TRUE(c.hints.empty());
    EXPECT_EQ(c.expireTimeout, -1);
    p.sound = false;
    c = FreedesktopNotifier::notifyCall(p, 17);
    EXPECT_EQ(c.replacesId, 17u);
    EXPECT_EQ(c.hints, (std::vector<std::pair<std::string, bool>>{{"suppress-sound", true}}));
}

TEST_F(DesktopNotificationsTest, KeepsTheScheduleByIdAndPostsWhatFallsDueWithOneLineForNoBus) {
    test::LogCapture log;
    DesktopNotifications n;
    n.send(reminder(1, 5, "first"));
    n.send(reminder(2, 75600, "poke"));
    n.send(reminder(1, 10, "again"));  // replaces the first
    ASSERT_EQ(n.pending().size(), 2u);
    EXPECT_EQ(n.pending().at(1).params.message, "again");
    EXPECT_EQ(n.pending().at(1).dueUtc, DateTime::nowUtc() + 10 * SECOND);

    DateTime::setNowOverride(NOW + 9 * SECOND);
    n.update();
    EXPECT_EQ(n.pending().size(), 2u) << "not due yet";
    EXPECT_TRUE(log.empty());

    DateTime::setNowOverride(NOW + 10 * SECOND);
    n.update();
    ASSERT_EQ(n.pending().size(), 1u) << "the gift reminder was posted (and lost: no bus)";
    EXPECT_EQ(n.pending().count(2), 1u);
    EXPECT_EQ(log.count("no session bus"), 1);

    n.send(reminder(3, 0, "now"));
    n.update();
    EXPECT_EQ(log.count("no session bus"), 1) << "a bus that stays away is said once";

    n.cancel(2);
    EXPECT_TRUE(n.pending().empty());
    n.send(reminder(2, 60, "poke"));
    n.cancelAll();
    EXPECT_TRUE(n.pending().empty());
}

}  // namespace
}  // namespace zv
