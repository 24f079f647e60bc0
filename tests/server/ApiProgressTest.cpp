// Achievements and the saved game: progress that a repeated report cannot count twice, and a saved
// game that a second device cannot overwrite unseen.

#include "ServerHarness.h"

#include "Base64.h"

namespace zv::server::test {
namespace {

// The first test reports progress as totals and checks that it never falls and is announced as
// done once. The other two write a saved game with bodies from save(), where the writer names the
// version it believes is stored, and 0 stands for none. Versions count up with each write that is
// taken, so later steps depend on the ones before them, and a refused write must leave both
// version and data alone. The server's clock is moved by hand, which lets the stored time be
// compared exactly.
TEST_P(ApiTest, AchievementReportsNameTotalsSoARepeatCountsOnce) {
    auto p = server().newPlayer();
    // Expects 200 each time, so repeated and lower reports have to be taken without an error.
    auto report = [&](const std::string& id, const Json& body) {
        Answer a = http().call("POST", "/v1/me/achievements/" + id, p.token, body);
        EXPECT_EQ(a.status, 200) << id << ": " << a.body;
        return a.json;
    };
    // 20 of 50 steps is 40.0 percent.
    Json s = report("climb_500", {{"steps", 20}, {"target", 50}});
    EXPECT_EQ(s, (Json{{"id", "climb_500"}, {"percent", 40.0}, {"steps", 20}, {"target", 50}, {"done", false},
                       {"newlyDone", false}}));
    EXPECT_EQ(report("climb_500", {{"steps", 20}, {"target", 50}})["steps"], 20);  // the retry
    EXPECT_EQ(report("climb_500", {{"steps", 10}, {"target", 50}})["steps"], 20);  // never back
    // Steps stop at the target, so 70 of 50 is kept as 50. newlyDone is true just for the report
    // that completes the achievement, and the 80 that follows gets false.
    Json done = report("climb_500", {{"steps", 70}, {"target", 50}});
    EXPECT_EQ(done["steps"], 50);
    EXPECT_EQ(done["done"], true);
    EXPECT_EQ(done["newlyDone"], true);
    EXPECT_EQ(report("climb_500", {{"steps", 80}, {"target", 50}})["newlyDone"], false);

    EXPECT_EQ(report("hard_unlock", {{"percent", 40}})["done"], false);
    // Progress given as a percent keeps its highest value too: 25.5 after 40 leaves 40.
    EXPECT_EQ(report("hard_unlock", {{"percent", 25.5}})["percent"], 40.0);
    Json full = report("hard_unlock", {{"percent", 100}});
    EXPECT_EQ(full["done"], true);
    EXPECT_EQ(full["newlyDone"], true);

    Answer list = http().get("/v1/me/achievements", p.token);
    ASSERT_EQ(list.json["achievements"].size(), 2u);
    EXPECT_EQ(list.json["achievements"][0]["id"], "climb_500");
    EXPECT_EQ(list.json["achievements"][1]["percent"], 100.0);
    // Another player's list is their own.
    auto q = server().newPlayer();
    EXPECT_EQ(http().get("/v1/me/achievements", q.token).json["achievements"], Json::array());
}

// replaces is the version the writer last read. keepLongest is left out of the body unless it is
// true, so the plain writes also test its absence.
Json save(const std::string& description, int64_t playedMs, const std::string& data, int64_t replaces,
          bool keepLongest = false) {
    Json body{{"description", description}, {"playedMs", playedMs}, {"data", Base64::encode(data)},
              {"replacesVersion", replaces}};
    if (keepLongest) body["keepLongest"] = true;
    return body;
}

TEST_P(ApiTest, ASavedGameWriteNamesTheVersionItReplacesAndLosesToAnotherDevicesWrite) {
    auto p = server().newPlayer();
    const std::string path = "/v1/me/saves/zv_save";
    EXPECT_EQ(http().get(path, p.token).status, 404);
    // Naming version 4 where nothing is stored is a conflict, and the null tells the writer that
    // there is no copy to fetch.
    Answer nothingThere = http().call("PUT", path, p.token, save("stale", 1, "x", 4));
    EXPECT_EQ(nothingThere.status, 409);
    EXPECT_TRUE(nothingThere.json["stored"].is_null());

    std::string record = R"({"diamonds":"120","highscore_1":"42"})";
    Answer first = http().call("PUT", path, p.token, save("Level 3 saved 2026-12-24 12:00", 125'000, record, 0));
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_EQ(first.json["version"], 1);

    // Five seconds between the writes let the conflict answer below show that its time is the
    // second write's.
    server().clock().advance(5000);
    Answer phone = http().call("PUT", path, p.token, save("Level 4 saved phone", 130'000, "phone", 1));
    ASSERT_EQ(phone.status, 200);
    EXPECT_EQ(phone.json["version"], 2);

    // The tablet last read version 1: it gets the stored copy's metadata, and nothing is written.
    Answer tablet = http().call("PUT", path, p.token, save("Level 9 saved tablet", 900'000, "tablet", 1));
    EXPECT_EQ(tablet.status, 409);
    EXPECT_EQ(tablet.json["error"], "conflict");
    EXPECT_EQ(tablet.json["stored"], (Json{{"name", "zv_save"}, {"description", "Level 4 saved phone"},
                                           {"playedMs", 130'000}, {"version", 2},
                                           {"updatedMs", ManualClock::START_MS + 5000}}));
    // The tablet's 900,000 ms is longer than the phone's 130,000, yet it did not win, since it had
    // not asked for that.
    Answer read = http().get(path, p.token);
    EXPECT_EQ(read.json["data"], Base64::encode("phone"));
    EXPECT_EQ(read.json["playedMs"], 130'000);

    // A first write where one exists is a conflict too.
    EXPECT_EQ(http().call("PUT", path, p.token, save("fresh install", 0, "{}", 0)).status, 409);
    // The longest play time wins when the writer asks for it, and only then.
    EXPECT_EQ(http().call("PUT", path, p.token, save("shorter", 100'000, "short", 1, true)).status, 409);
    // The version is as stale as before, but 900,000 beats the stored 130,000, so it is written as
    // version 3.
    Answer longest = http().call("PUT", path, p.token, save("Level 9 saved tablet", 900'000, "tablet", 1, true));
    EXPECT_EQ(longest.status, 200);
    EXPECT_EQ(longest.json["version"], 3);
    EXPECT_EQ(http().get(path, p.token).json["data"], Base64::encode("tablet"));
    // One player's saved game is not another's.
    auto q = server().newPlayer();
    EXPECT_EQ(http().get(path, q.token).status, 404);
}

TEST_P(ApiTest, ASavedGameHoldsAMegabyteOfAnyBytesAndNoMore) {
    auto p = server().newPlayer();
    std::string bytes(1024 * 1024, '\0');
    // Seven is odd, so each 256 bytes in a row within a block of 512 hold every byte value, zero
    // included. The shift by i >> 9 makes neighbouring blocks differ, so a lost or swapped one
    // would show.
    for (size_t i = 0; i < bytes.size(); i++) bytes[i] = static_cast<char>(i * 7 + (i >> 9));
    Answer full = http().call("PUT", "/v1/me/saves/zv_save", p.token, save("big", 1, bytes, 0));
    ASSERT_EQ(full.status, 200) << full.body;
    EXPECT_EQ(Base64::decode(http().get("/v1/me/saves/zv_save", p.token).json["data"]), bytes);
    // One byte more, with the right version, so size is the one fault. In padded Base64 both
    // 1,048,576 and 1,048,577 bytes take 1,398,104 characters, so the limit has to be held on the
    // decoded data.
    Answer over = http().call("PUT", "/v1/me/saves/zv_save", p.token, save("big", 1, bytes + "x", 1));
    EXPECT_EQ(over.status, 413);
    EXPECT_EQ(over.json["error"], "too_large");
}

}  // namespace
}  // namespace zv::server::test
