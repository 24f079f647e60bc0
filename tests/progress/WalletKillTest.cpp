// The wallet never loses a collected diamond: an autoplay run killed at a random moment leaves a store
// that opens cleanly with the last flushed balance or more.

#include "support/HeadlessGame.h"

#include "platform/store/SettingsStore.h"

#include <gtest/gtest.h>
#include <spdlog/fmt/fmt.h>

#include <cstdlib>
#include <filesystem>
#include <random>

namespace zv {
namespace {

int32_t storedDiamonds(const std::string& dir) {
    SettingsStore store;
    EXPECT_TRUE(store.open(dir + "/prefs.sqlite3"));
    return store.getInt("diamonds", 0);
}

bool anyMovedAside(const std::string& dir) {
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

TEST(WalletKillTest, AKilledRunKeepsTheLastFlushedBalanceOrMore) {
    test::TempDir dir;
    std::string data = dir.file("data");
    std::string game = fmt::format("{} --headless --autoplay --mode normal --data-dir {}", ZORVANE_BINARY, data);
    ASSERT_EQ(std::system((game + " --frames 4000 >/dev/null 2>&1").c_str()), 0);
    int32_t balance = storedDiamonds(data);
    ASSERT_GT(balance, 0) << "the autoplayer collects diamonds";

    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> ms(150, 900);
    for (int k = 0; k < 4; k++) {
        std::string cmd = "timeout -s KILL " + std::to_string(ms(rng) / 1000.0) + " " + game + " >/dev/null 2>&1";
        int rc = std::system(cmd.c_str());
        (void)rc;  // killed: its status is the signal's
        int32_t now = storedDiamonds(data);
        EXPECT_GE(now, balance) << "kill " << k;
        EXPECT_FALSE(anyMovedAside(data)) << "the store opened cleanly after kill " << k;
        balance = now;
    }
}

}  // namespace
}  // namespace zv
