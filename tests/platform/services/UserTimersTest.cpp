// Handing reminders to the user's service manager: the exact commands (argument lists, never a shell
// line), and that a desktop without a user service manager loses them with one log line.

#include "support/HeadlessGame.h"
#include "support/LogCapture.h"
#include "support/ScopedEnv.h"

#include "platform/services/UserTimers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zv {
namespace {

using Argv = std::vector<std::string>;

// Builds the D-Bus half of the expected command. In the signature susssasa{sv}i the arguments are
// the app name, the id to replace, the icon, title, message, an array of actions, a dictionary of
// hints and the timeout. busctl wants an element count in front of an array, so the "0" after the
// message is the empty action list. The "--" before "call" keeps the later "-1", or a title that
// starts with a dash, from being read as an option.
Argv busctlTail(const std::string& title, const std::string& message, const Argv& hints) {
    Argv a = {"busctl", "--user", "--", "call", "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
              "org.freedesktop.Notifications", "Notify", "susssasa{sv}i", "Zorvane", "0", "", title, message, "0"};
    // The hints bring their own count: {"0"} is an empty dictionary, {"1", "suppress-sound", "b",
    // "true"} one boolean entry.
    a.insert(a.end(), hints.begin(), hints.end());
    a.push_back("-1");
    return a;
}

TEST(UserTimersTest, ATimerPerReminderNamedByItsIdWithTheTextsAsSeparateArguments) {
    struct Case {
        const char* what;
        int32_t id;
        int64_t delay;
        std::string title, message;
        bool sound;
        Argv timer;  // the systemd-run part up to "--"
        Argv hints;
    };
    // Only the unit name, the id in the description and the delay vary between cases.
    // RemainAfterElapse=no lets systemd unload a timer once it has fired, so the same unit name
    // can be taken again.
    auto timer = [](const std::string& unit, const std::string& id, const std::string& active) {
        return Argv{"systemd-run", "--user", "--quiet", "--collect", "--unit=" + unit,
                    "--description=Zorvane reminder " + id, "--on-active=" + active,
                    "--timer-property=AccuracySec=1s", "--timer-property=RemainAfterElapse=no", "--"};
    };
    // Delays are whole seconds, so 21 * 3600 becomes "75600s". A delay in the past, here -30, is
    // raised to "1s".
    const Case cases[] = {
        {"the gift reminder", 1, 5, "Zorvane", "Your free gift is waiting.", true,
         timer("zorvane-reminder-1", "1", "5s"), {"0"}},
        {"the poke", 2, 21 * 3600, "Zorvane", "One more climb?", true, timer("zorvane-reminder-2", "2", "75600s"), {"0"}},
        {"a reminder already due fires at once", 1, -30, "Zorvane", "x", true, timer("zorvane-reminder-1", "1", "1s"),
         {"0"}},
        // What a shell would run or expand is one plain argument here, and a leading dash is no option.
        {"texts a shell would read", 1, 5, "-x; rm -rf ~", "$(reboot) `id` \"quoted\" it's", true,
         timer("zorvane-reminder-1", "1", "5s"), {"0"}},
        {"a silent one", 2, 60, "Zorvane", "quiet", false, timer("zorvane-reminder-2", "2", "60s"),
         {"1", "suppress-sound", "b", "true"}},
    };
    for (const Case& c : cases) {
        NotificationParams p;
        p.id = c.id;
        p.title = c.title;
        p.message = c.message;
        p.sound = c.sound;
        // The whole vectors are compared, so an extra, missing, split or reordered argument fails
        // the case.
        Argv want = c.timer;
        Argv tail = busctlTail(c.title, c.message, c.hints);
        want.insert(want.end(), tail.begin(), tail.end());
        EXPECT_EQ(UserTimers::scheduleArgv(p, c.delay), want) << c.what;
    }
}

TEST(UserTimersTest, ComingBackStopsTheGamesTimers) {
    // With no ids the unit is a pattern that systemctl matches by itself, as no shell is there to
    // expand it; with ids each timer is named, in the order given.
    EXPECT_EQ(UserTimers::stopArgv({}), (Argv{"systemctl", "--user", "--quiet", "stop", "--", "zorvane-reminder-*.timer"}));
    EXPECT_EQ(UserTimers::stopArgv({1, 2}), (Argv{"systemctl", "--user", "--quiet", "stop", "--",
                                                  "zorvane-reminder-1.timer", "zorvane-reminder-2.timer"}));
}

TEST(UserTimersTest, NoUserServiceManagerDropsTheRemindersWithOneLine) {
    // A desktop without systemd: neither program is there to answer.
    test::TempDir empty;
    test::ScopedEnv path("PATH", empty.path().c_str());
    NotificationParams gift, poke;
    gift.id = 1;
    poke.id = 2;
    test::LogCapture log;
    UserTimers timers;
    // Stopping fails here too, yet the count of one below covers both calls: the failed stop and
    // the failed schedule may not log a line each.
    timers.stopAllAsync();
    EXPECT_FALSE(timers.schedule({{gift, 5}, {poke, 75600}}));
    EXPECT_EQ(log.count("notifications:"), 1) << testing::PrintToString(log.texts());
    EXPECT_TRUE(log.has("2 dropped"));
    EXPECT_TRUE(timers.schedule({})) << "nothing to hand over is no failure";
}

TEST(UserTimersTest, RunsTheProgramsAndStopsTimersOnlyWhereSomeMayBe) {
    // Stand-ins for the two programs that write down how they were called.
    test::TempDir bin;
    const std::string calls = bin.file("calls.txt");
    for (const char* name : {"systemctl", "systemd-run"}) {
        // Each stub call appends one line, its own name and then its arguments, each ended by '|'.
        // The temporary stream closes at the semicolon, so the script is complete before it is
        // made executable and run.
        std::ofstream(bin.file(name)) << "#!/bin/sh\nprintf '%s|' \"$(basename \"$0\")\" \"$@\" >> '" << calls
                                      << "'\necho >> '" << calls << "'\n";
        std::filesystem::permissions(bin.file(name), std::filesystem::perms::owner_all);
    }
    // The stubs' folder comes first so that they are found before the real programs; the system
    // folders stay because the stubs call basename.
    test::ScopedEnv path("PATH", (bin.path() + ":/usr/bin:/bin").c_str());
    NotificationParams gift;
    gift.id = 1;
    gift.title = "Zorvane";
    gift.message = "a gift; $(id)";
    {
        // The log is read only after this scope has destroyed the timers, so the asynchronous
        // stops have to be finished by then.
        UserTimers timers;
        timers.stopAllAsync();  // start-up: an earlier run may have left some
        timers.stopAllAsync();  // nothing since: no program
        EXPECT_TRUE(timers.schedule({{gift, 5}}));
        timers.stopAllAsync();  // back after a hand-off
    }
    std::ifstream in(calls);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const std::string stopAll = "systemctl|--user|--quiet|stop|--|zorvane-reminder-*.timer|";
    // Three stops and one schedule give four lines: the first stop, none for the second, then the
    // schedule's two (it stops timer 1 before starting it anew), and the last stop.
    ASSERT_EQ(lines.size(), 4u) << testing::PrintToString(lines);
    EXPECT_EQ(lines[0], stopAll);
    EXPECT_EQ(lines[1], "systemctl|--user|--quiet|stop|--|zorvane-reminder-1.timer|");
    std::string run;
    for (const std::string& a : UserTimers::scheduleArgv(gift, 5)) run += a + "|";
    EXPECT_EQ(lines[2], run) << "every argument arrives as it was given";
    EXPECT_EQ(lines[3], stopAll);
}

}  // namespace
}  // namespace zv
