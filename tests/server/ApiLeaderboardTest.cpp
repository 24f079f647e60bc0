// Leaderboards: the best kept, the orders of the seven boards, the three readings with ranks, and the
// values no run can reach.

#include "ServerHarness.h"

#include "ScoreRules.h"

#include <atomic>
#include <thread>

namespace zv::server::test {
namespace {

// Scores go in through the API and come back as lists of values and ranks, which values() and
// ranks() take from an answer in the server's order, so that a whole board is compared at once.
// post() expects a 200, so it serves the posts that must be taken, even those that improve
// nothing; the test of refused values sends its own requests. Most checks depend on what earlier
// posts left on the same board. The last test posts from several threads, each with its own
// client, and judges the board after they have ended.
Json post(TestClient& http, const std::string& token, const std::string& board, int64_t value,
          std::optional<int64_t> runMs = std::nullopt) {
    Json body{{"value", value}};
    if (runMs) body["runMs"] = *runMs;
    Answer a = http.call("POST", "/v1/leaderboards/" + board + "/scores", token, body);
    EXPECT_EQ(a.status, 200) << board << " " << value << ": " << a.body;
    return a.json;
}

std::vector<int64_t> values(const Answer& a) {
    std::vector<int64_t> out;
    for (const Json& e : a.json["entries"]) out.push_back(e["value"]);
    return out;
}

std::vector<int64_t> ranks(const Answer& a) {
    std::vector<int64_t> out;
    for (const Json& e : a.json["entries"]) out.push_back(e["rank"]);
    return out;
}

// One hour. The points a run may claim depend on its length, so the tests about order and rank use
// a long run to keep their values from being refused.
constexpr int64_t LONG_RUN_MS = 3'600'000;

TEST_P(ApiTest, APostKeepsThePlayersBestAndAnswersItsRank) {
    auto a = server().newPlayer("Ann");
    auto b = server().newPlayer("Bob");
    // Bob's 50 is there first, so Ann's 30 enters at rank 2, and her 80 later passes him to rank
    // 1.
    post(http(), b.token, "normal", 50, LONG_RUN_MS);
    Json first = post(http(), a.token, "normal", 30, LONG_RUN_MS);
    EXPECT_EQ(first, (Json{{"board", "normal"}, {"best", 30}, {"improved", true}, {"rank", 2}}));
    // A worse score is no error: it is answered 200 with the kept best.
    Json worse = post(http(), a.token, "normal", 20, LONG_RUN_MS);
    EXPECT_EQ(worse["best"], 30);
    EXPECT_EQ(worse["improved"], false);
    Json better = post(http(), a.token, "normal", 80, LONG_RUN_MS);
    EXPECT_EQ(better["rank"], 1);
    // Lower is better on the time boards: a slower time changes nothing.
    post(http(), a.token, "time_attack_50", 20'000);
    EXPECT_EQ(post(http(), a.token, "time_attack_50", 25'000)["best"], 20'000);
    EXPECT_EQ(post(http(), a.token, "time_attack_50", 15'000)["best"], 15'000);
}

TEST_P(ApiTest, EachBoardRanksInItsOwnOrderAndRaceRanksNoTimeLast) {
    struct Case {
        std::string board;
        std::vector<int64_t> posted;
        std::vector<int64_t> ranked;
    };
    // Player i posts posted[i], and ranked is the order the top reading must give. No posted row
    // is already in its ranked order, so a board that kept the order of arrival would fail. In
    // Race, 0 means no time and goes last, although it is the smallest number.
    const Case cases[] = {
        {"normal", {10, 30, 20}, {30, 20, 10}},
        {"hard", {5, 7, 6}, {7, 6, 5}},
        {"Normal", {10, 30, 20}, {30, 20, 10}},
        {"Hero", {1, 3, 2}, {3, 2, 1}},
        {"time_attack_50", {9000, 8000, 12000}, {8000, 9000, 12000}},
        {"time_attack_150", {30000, 25000, 40000}, {25000, 30000, 40000}},
        {"Race", {0, 3500, 2500}, {2500, 3500, 0}},
    };
    std::vector<RunningServer::Player> players;
    for (int i = 0; i < 3; i++) players.push_back(server().newPlayer("Player" + std::to_string(i)));
    for (const Case& c : cases) {
        const Board* board = Board::find(c.board);
        // The loop reads the board's unit through this pointer, so a null must end the test.
        ASSERT_NE(board, nullptr);
        for (size_t i = 0; i < c.posted.size(); i++) {
            std::optional<int64_t> runMs;
            // Point boards need the run's length, while time boards refuse one, so it stays empty
            // for them.
            if (board->unit == Board::Unit::Points) runMs = LONG_RUN_MS;
            post(http(), players[i].token, c.board, c.posted[i], runMs);
        }
        Answer top = http().get("/v1/leaderboards/" + c.board + "/top?count=100", players[0].token);
        EXPECT_EQ(values(top), c.ranked) << c.board;
        EXPECT_EQ(ranks(top), (std::vector<int64_t>{1, 2, 3})) << c.board;
    }
    // A time after "no time" replaces it: 0 is the worst a Race entry can hold.
    EXPECT_EQ(post(http(), players[0].token, "Race", 4000)["best"], 4000);
    // Plain "lower is better" would let 0 beat 4000, so Race has to treat 0 apart.
    EXPECT_EQ(post(http(), players[0].token, "Race", 0)["best"], 4000);
}

TEST_P(ApiTest, TopAroundAndFriendsGiveTheRanksOfTheirEntries) {
    std::vector<RunningServer::Player> p;
    // Player i scores 10 * (i + 1), which gives rank 12 - i: p[11] has 120 and rank 1, p[0] has 10
    // and rank 12.
    for (int i = 0; i < 12; i++) {
        p.push_back(server().newPlayer("P" + std::to_string(100 + i)));
        post(http(), p.back().token, "hard", 10 * (i + 1), LONG_RUN_MS);  // P111 is first with 120
    }
    const std::string& me = p[6].token;  // 70: rank 6
    Answer top = http().get("/v1/leaderboards/hard/top?count=3", me);
    EXPECT_EQ(values(top), (std::vector<int64_t>{120, 110, 100}));
    EXPECT_EQ(top.json["entries"][0]["name"], "P111");
    EXPECT_EQ(top.json["entries"][0]["picture"], (Json{{"character", 0}}));

    // Five entries around rank 6 are two above, the caller and two below: ranks 4 to 8.
    Answer around = http().get("/v1/leaderboards/hard/around?count=5", me);
    EXPECT_EQ(values(around), (std::vector<int64_t>{90, 80, 70, 60, 50}));
    EXPECT_EQ(ranks(around), (std::vector<int64_t>{4, 5, 6, 7, 8}));
    // At the top of the board the window slides down instead of shrinking.
    Answer atTop = http().get("/v1/leaderboards/hard/around?count=4", p[11].token);
    EXPECT_EQ(ranks(atTop), (std::vector<int64_t>{1, 2, 3, 4}));
    // At the bottom the window slides up in the same way: rank 12 with a count of 3 gives 10, 11
    // and 12.
    Answer atBottom = http().get("/v1/leaderboards/hard/around?count=3", p[0].token);
    EXPECT_EQ(ranks(atBottom), (std::vector<int64_t>{10, 11, 12}));
    // A player with no score has no place to centre on and gets an empty list.
    auto nobody = server().newPlayer();
    EXPECT_EQ(http().get("/v1/leaderboards/hard/around", nobody.token).json["entries"], Json::array());

    // Friends: the caller and those who accepted, ranked among themselves.
    for (int i : {2, 9}) {
        ASSERT_EQ(http().call("POST", "/v1/me/friends", me, Json{{"friendCode", p[i].friendCode}}).status, 200);
        ASSERT_EQ(http().call("POST", "/v1/me/friends/" + std::to_string(p[6].id) + "/accept", p[i].token, Json::object()).status, 200);
    }
    // P111's 120 would lead the friends' list if a pending request counted.
    ASSERT_EQ(http().call("POST", "/v1/me/friends", me, Json{{"friendCode", p[11].friendCode}}).status, 200);  // not accepted
    Answer friends = http().get("/v1/leaderboards/hard/friends", me);
    // On the whole board these three hold ranks 3, 6 and 10; among friends they are counted again
    // from 1.
    EXPECT_EQ(values(friends), (std::vector<int64_t>{100, 70, 30}));
    EXPECT_EQ(ranks(friends), (std::vector<int64_t>{1, 2, 3}));
}

TEST_P(ApiTest, ValuesNoRunCanReachAreRefused) {
    auto p = server().newPlayer();
    const Board& normal = *Board::find("normal");
    const Board& hard = *Board::find("hard");
    // The limits come from ScoreRules itself, so the rows below sit exactly on a limit or one past
    // it even when the rules change. What is tested is that the server applies them, not the
    // numbers themselves.
    int64_t fastest50 = ScoreRules::fastestTime(*Board::find("time_attack_50"), 50);
    int64_t fastest150 = ScoreRules::fastestTime(*Board::find("time_attack_150"), 150);
    int64_t fastestRace = ScoreRules::fastestTime(*Board::find("Race"), 150);
    struct Case {
        std::string board;
        int64_t value;
        std::optional<int64_t> runMs;
        int status;
    };
    // Pairs of rows one apart show where a limit lies: fastest50 is taken and fastest50 - 1 is
    // refused. A time of 0 is refused on time_attack_50 but taken on Race, where it stands for no
    // time.
    const Case cases[] = {
        {"normal", ScoreRules::mostPoints(normal, 60'000), 60'000, 200},
        {"normal", ScoreRules::mostPoints(normal, 60'000) + 1, 60'000, 400},
        {"hard", ScoreRules::mostPoints(hard, 60'000) + 1, 60'000, 400},  // no boost in Hard
        {"normal", 102, 0, 400},                       // the boost and the first line, no time for a jump
        {"normal", 10, std::nullopt, 400},             // points need the run's length
        {"Hero", 500, 10'000, 400},
        {"normal", -1, 60'000, 400},
        {"time_attack_50", fastest50, std::nullopt, 200},
        {"time_attack_50", fastest50 - 1, std::nullopt, 400},
        {"time_attack_50", 0, std::nullopt, 400},
        {"time_attack_150", fastest150 - 1, std::nullopt, 400},
        {"time_attack_150", 20'000, 60'000, 400},      // a time needs no run length
        {"time_attack_150", ScoreRules::MAX_RUN_MS + 1, std::nullopt, 400},
        {"Race", 0, std::nullopt, 200},
        {"Race", fastestRace - 1, std::nullopt, 400},
    };
    for (const Case& c : cases) {
        Json body{{"value", c.value}};
        // An empty runMs leaves the field out of the body, which is not the same as sending 0: the
        // rows try both.
        if (c.runMs) body["runMs"] = *c.runMs;
        Answer a = http().call("POST", "/v1/leaderboards/" + c.board + "/scores", p.token, body);
        EXPECT_EQ(a.status, c.status) << c.board << " " << c.value << ": " << a.body;
        if (c.status == 400) {
            EXPECT_TRUE(a.json.contains("error")) << c.board << " " << c.value;
        }
    }
    // Nothing refused reached a board.
    Answer top = http().get("/v1/leaderboards/time_attack_50/top", p.token);
    // The refused fastest50 - 1 and 0 would both count as better times, so either one would have
    // replaced this entry had it been stored.
    EXPECT_EQ(values(top), (std::vector<int64_t>{fastest50}));
}

}  // namespace
}  // namespace zv::server::test

namespace zv::server::test {
namespace {

TEST_P(ApiTest, PlayersPostingAtOnceEachKeepTheirBestAndNoRequestFails) {
    constexpr int PLAYERS = 8, POSTS = 25;
    std::vector<RunningServer::Player> players;
    // All players exist before the first thread starts, so the vector does not change while the
    // threads read it.
    for (int i = 0; i < PLAYERS; i++) players.push_back(server().newPlayer("Racer" + std::to_string(i)));
    std::vector<std::thread> threads;
    // Threads only count their failures here; the main thread checks the sum once they have
    // joined.
    std::atomic<int> failures{0};
    // Each thread copies i, because the loop moves on while it runs. The rest is taken by
    // reference and stays alive until the joins below.
    for (int i = 0; i < PLAYERS; i++)
        threads.emplace_back([&, i] {
            TestClient client(server().port());
            // k = 13 gives 13, k = 14 gives 12 and k = 25 gives 1, so twelve lower posts follow
            // each player's best and must not replace it.
            for (int k = 1; k <= POSTS; k++) {
                // Values go up and down: the best is the middle one, 100 * i + 13.
                int64_t value = 100 * i + (k <= 13 ? k : 26 - k);
                Answer a = client.call("POST", "/v1/leaderboards/Hero/scores", players[i].token,
                                       Json{{"value", value}, {"runMs", LONG_RUN_MS}});
                if (a.status != 200) failures++;
                Answer top = client.get("/v1/leaderboards/Hero/top?count=100", players[i].token);
                if (top.status != 200) failures++;
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures, 0);
    Answer top = http().get("/v1/leaderboards/Hero/top?count=100", players[0].token);
    std::vector<int64_t> best;
    // Counts down because the highest player leads: 713, 613 and so on to 13.
    for (int i = PLAYERS - 1; i >= 0; i--) best.push_back(100 * i + 13);
    EXPECT_EQ(values(top), best);
    EXPECT_EQ(ranks(top), (std::vector<int64_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

}  // namespace
}  // namespace zv::server::test
