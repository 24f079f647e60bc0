// Bad input of every kind gets a 4xx with a JSON error and changes nothing; rates are held per token
// and per address; the log keeps no secret and no player's text.

#include "ServerHarness.h"

#include "RequestLimits.h"
#include "Secrets.h"

namespace zv::server::test {
namespace {

// The server is given requests it must refuse, and is then read back to see that nothing was
// changed, let through or written to its log. Most of them are BadCase rows, sent by one loop that
// fills in the path, chooses the credentials by Auth and expects the row's status with a JSON
// error. The two tests of rates start servers of their own with small limits, and since time moves
// just when a test advances the clock, each request can be counted exactly. The log test gathers
// private strings while it sends them and looks for each of them at the end.
enum class Auth { None, Own, Unknown, Malformed, Basic };

// The rows fill these fields in order, so a new field belongs at the end with a default, as
// contentType has. Rows leave that one out unless the type is what they test. what names the row
// in a failure message.
struct BadCase {
    const char* what;
    std::string method;
    std::string path;  // "{other}" becomes the other player's id
    Auth auth;
    std::string body;
    int status;
    std::string contentType = "application/json";
};

TEST_P(ApiTest, BadInputIsAnsweredWithA4xxJsonErrorAndChangesNothing) {
    auto me = server().newPlayer("Mallory");
    auto other = server().newPlayer("Victim");
    // Gives the other player a score, so that the checks after the loop have something that could
    // have been changed.
    ASSERT_EQ(http().call("POST", "/v1/leaderboards/normal/scores", other.token, Json{{"value", 12}, {"runMs", 9000}}).status, 200);
    // The backslash is doubled, so the body carries the JSON escape and no raw zero byte. The NUL
    // appears once the JSON is parsed, which is where the name check has to catch it.
    std::string nul = std::string("{\"name\": \"Ab\\u0000c\"}");
    // Balanced brackets, 5,000 deep and 10,000 bytes long, to be refused with 413 like any body
    // too long for its route.
    std::string deep = std::string(5000, '[') + std::string(5000, ']');
    // Has no closing brace: the row that uses it adds one unknown field and then closes the
    // object, so that field is its one fault.
    std::string save = R"({"description": "d", "playedMs": 1, "data": "e30=", "replacesVersion": 0)";
    // Some rows sit just outside a range: count 0 and 101, character -1 and 10000. The value
    // 18446744073709551615 is 2^64 - 1, which fits an unsigned 64-bit number but not a signed one,
    // so it must not wrap round to -1 on its way in. VICTIM gets 409 because names are compared
    // without regard to case, while NORMAL gets 400 because board names are not.
    const BadCase cases[] = {
        {"malformed JSON", "POST", "/v1/leaderboards/normal/scores", Auth::Own, "{\"value\": 1,", 400},
        {"not an object", "POST", "/v1/leaderboards/normal/scores", Auth::Own, "[1, 2]", 400},
        {"deep nesting", "PATCH", "/v1/me", Auth::Own, deep, 413},
        {"text for a number", "POST", "/v1/leaderboards/normal/scores", Auth::Own, R"({"value": "12", "runMs": 1})", 400},
        {"a fraction", "POST", "/v1/leaderboards/normal/scores", Auth::Own, R"({"value": 1.5, "runMs": 1})", 400},
        {"a huge number", "POST", "/v1/leaderboards/normal/scores", Auth::Own, R"({"value": 1e30, "runMs": 1})", 400},
        {"past 64 bits", "POST", "/v1/leaderboards/normal/scores", Auth::Own, R"({"value": 18446744073709551615, "runMs": 1})", 400},
        {"an unknown field", "POST", "/v1/leaderboards/normal/scores", Auth::Own, R"({"value": 1, "runMs": 9000, "playerId": 1})", 400},
        {"an unknown board", "POST", "/v1/leaderboards/weekly/scores", Auth::Own, R"({"value": 1, "runMs": 9000})", 400},
        {"a board's name in another case", "GET", "/v1/leaderboards/NORMAL/top", Auth::Own, "", 400},
        {"count 0", "GET", "/v1/leaderboards/normal/top?count=0", Auth::Own, "", 400},
        {"count 101", "GET", "/v1/leaderboards/normal/top?count=101", Auth::Own, "", 400},
        {"count not a number", "GET", "/v1/leaderboards/normal/around?count=ten", Auth::Own, "", 400},
        {"an unknown parameter", "GET", "/v1/leaderboards/normal/top?limit=5", Auth::Own, "", 400},
        {"a parameter twice", "GET", "/v1/leaderboards/normal/top?count=5&count=6", Auth::Own, "", 400},
        {"no token", "GET", "/v1/me", Auth::None, "", 401},
        {"a token no account holds", "GET", "/v1/me", Auth::Unknown, "", 401},
        {"a token of the wrong form", "GET", "/v1/me", Auth::Malformed, "", 401},
        {"another scheme", "GET", "/v1/me", Auth::Basic, "", 401},
        {"a write without a token", "POST", "/v1/leaderboards/normal/scores", Auth::None, R"({"value": 1, "runMs": 9000})", 401},
        {"not JSON", "PATCH", "/v1/me", Auth::Own, R"({"name": "Abc"})", 415, "text/plain"},
        {"a name that is a number", "PATCH", "/v1/me", Auth::Own, R"({"name": 5})", 400},
        {"a name with NUL", "PATCH", "/v1/me", Auth::Own, nul, 400},
        {"a name with a newline", "PATCH", "/v1/me", Auth::Own, R"({"name": "Ab\nc"})", 400},
        {"the other player's name, shouted", "PATCH", "/v1/me", Auth::Own, R"({"name": "VICTIM"})", 409},
        {"a character below range", "PATCH", "/v1/me", Auth::Own, R"({"character": -1})", 400},
        {"a character past range", "PATCH", "/v1/me", Auth::Own, R"({"character": 10000})", 400},
        {"1 for true", "PATCH", "/v1/me", Auth::Own, R"({"analyticsAllowed": 1})", 400},
        {"a body past its route's size", "PATCH", "/v1/me", Auth::Own, "{\"name\": \"" + std::string(5000, 'a') + "\"}", 413},
        {"a body past any route's size", "PUT", "/v1/me/saves/zv_save", Auth::Own, std::string(RequestLimits::MAX_BODY_BYTES + 1, ' '), 413},
        {"player id 0", "DELETE", "/v1/me/friends/0", Auth::Own, "", 400},
        {"a player id that is no number", "DELETE", "/v1/me/friends/abc", Auth::Own, "", 400},
        {"a player id past 64 bits", "DELETE", "/v1/me/friends/99999999999999999999", Auth::Own, "", 400},
        {"no such player", "DELETE", "/v1/me/friends/999999", Auth::Own, "", 404},
        {"another player who is no friend", "DELETE", "/v1/me/friends/{other}", Auth::Own, "", 404},
        {"accepting a request never made", "POST", "/v1/me/friends/{other}/accept", Auth::Own, "{}", 404},
        {"a negative player id", "GET", "/v1/players/-1/picture", Auth::Own, "", 400},
        {"a friend code of the wrong form", "POST", "/v1/me/friends", Auth::Own, R"({"friendCode": "abc"})", 400},
        {"another saved game", "GET", "/v1/me/saves/other_save", Auth::Own, "", 400},
        {"data that is no Base64", "PUT", "/v1/me/saves/zv_save", Auth::Own,
         R"({"description": "d", "playedMs": 1, "data": "@@@@", "replacesVersion": 0})", 400},
        {"a negative played time", "PUT", "/v1/me/saves/zv_save", Auth::Own,
         R"({"description": "d", "playedMs": -5, "data": "", "replacesVersion": 0})", 400},
        {"a description with a control character", "PUT", "/v1/me/saves/zv_save", Auth::Own,
         R"({"description": "a\u0007b", "playedMs": 1, "data": "", "replacesVersion": 0})", 400},
        {"no version replaced", "PUT", "/v1/me/saves/zv_save", Auth::Own, R"({"description": "d", "playedMs": 1, "data": ""})", 400},
        {"an unknown saved-game field", "PUT", "/v1/me/saves/zv_save", Auth::Own, save + R"(, "owner": 2})", 400},
        {"an achievement id with a space", "POST", "/v1/me/achievements/a%20b", Auth::Own, R"({"percent": 5})", 400},
        {"a percent past 100", "POST", "/v1/me/achievements/a", Auth::Own, R"({"percent": 101})", 400},
        {"percent and steps", "POST", "/v1/me/achievements/a", Auth::Own, R"({"percent": 5, "steps": 1, "target": 2})", 400},
        {"steps without a target", "POST", "/v1/me/achievements/a", Auth::Own, R"({"steps": 1})", 400},
        {"events that are no list", "POST", "/v1/me/events", Auth::Own, R"({"events": "x"})", 400},
        {"an event name with capitals", "POST", "/v1/me/events", Auth::Own, R"({"events": [{"name": "End Game"}]})", 400},
        {"an unknown event field", "POST", "/v1/me/events", Auth::Own, R"({"events": [{"name": "a", "user": "x"}]})", 400},
        {"an unknown route", "GET", "/v1/nothing", Auth::Own, "", 404},
        {"another version", "GET", "/v2/me", Auth::Own, "", 404},
        {"a method the route does not take", "PUT", "/v1/health", Auth::None, "", 405},
        {"an empty segment", "GET", "/v1/leaderboards//top", Auth::Own, "", 400},
    };
    // The rows share one server and the same two players, so anything a row wrongly changes is
    // still there for the checks after the loop.
    for (const BadCase& c : cases) {
        std::string path = c.path;
        // 7 is the length of "{other}". The id is known only once the player exists, so the table
        // cannot hold it.
        if (auto at = path.find("{other}"); at != std::string::npos) path.replace(at, 7, std::to_string(other.id));
        std::string token;
        std::vector<std::pair<std::string, std::string>> headers;
        // Unknown makes a token of the right form that was never given to an account, so the
        // lookup must refuse it and not the form check. Basic sends the caller's valid token under
        // another scheme and leaves token empty, so the scheme alone is wrong. None sends neither.
        switch (c.auth) {
            case Auth::None: break;
            case Auth::Own: token = me.token; break;
            case Auth::Unknown: token = Secrets::newToken(); break;
            case Auth::Malformed: token = "abc"; break;
            case Auth::Basic: headers.emplace_back("Authorization", "Basic " + me.token); break;
        }
        Answer a = http().send(c.method, path, token, c.body, c.contentType, headers);
        // The body is cut to 200 characters to keep a failure message readable.
        EXPECT_EQ(a.status, c.status) << c.what << ": " << a.body.substr(0, 200);
        // is_object() comes first because && stops there, so an answer that is no object fails the
        // check without being indexed by name.
        EXPECT_TRUE(a.json.is_object() && a.json["error"].is_string() && a.json["message"].is_string())
            << c.what << ": " << a.body.substr(0, 200);
    }
    // Nothing of the other player's changed, nor of the caller's.
    Answer victim = http().get("/v1/me", other.token);
    EXPECT_EQ(victim.json["name"], "Victim");
    Answer board = http().get("/v1/leaderboards/normal/top", other.token);
    // One entry means that none of the caller's refused scores arrived, not even the row whose one
    // fault was a playerId. It must hold before entry 0 is read.
    ASSERT_EQ(board.json["entries"].size(), 1u);
    EXPECT_EQ(board.json["entries"][0]["value"], 12);
    EXPECT_EQ(http().get("/v1/me", me.token).json["name"], "Mallory");
    EXPECT_EQ(http().get("/v1/me/saves/zv_save", me.token).status, 404);
}

TEST_P(ApiTest, ATokenBucketPerTokenAndPerAddressAnswers429PastItsRate) {
    // A token may make 3 requests at once and regains 1 a second; an address may make 6 and
    // regains 2 a second. A request has to pass both. Both players come from the same address, and
    // creating them already counts against it.
    RunningServer limited(GetParam(), ApiSettings{1, 3, 2, 6});
    auto ann = limited.newPlayer();  // address: 1 of 6
    auto bob = limited.newPlayer();  // 2 of 6
    for (int i = 0; i < 3; i++) EXPECT_EQ(limited.client().get("/v1/me", ann.token).status, 200) << i;
    // Ann's own bucket refuses this one, yet it still uses up the last request of the address.
    // That is why Bob, who has made none with his token, is refused next.
    Answer over = limited.client().get("/v1/me", ann.token);  // address: 6 of 6
    EXPECT_EQ(over.status, 429);
    EXPECT_EQ(over.json["error"], "too_many_requests");
    // At one request a second, Ann's next one is a second away.
    EXPECT_EQ(over.retryAfter, "1");
    // Bob has a bucket of his own, but the address's is empty now.
    EXPECT_EQ(limited.client().get("/v1/me", bob.token).status, 429);
    limited.clock().advance(1000);  // two more requests for the address, one more for each token
    EXPECT_EQ(limited.client().get("/v1/me", bob.token).status, 200);
    EXPECT_EQ(limited.client().get("/v1/me", ann.token).status, 200);
    EXPECT_EQ(limited.client().get("/v1/me", bob.token).status, 429);  // the address's bucket
    // The address regains two requests and Ann one. Her first passes, and her second meets her own
    // empty bucket while the address still has one left.
    limited.clock().advance(1000);
    EXPECT_EQ(limited.client().get("/v1/me", ann.token).status, 200);
    EXPECT_EQ(limited.client().get("/v1/me", ann.token).status, 429);  // Ann's own bucket
    // Health answers whatever the rate, for the proxy and the monitor.
    EXPECT_EQ(limited.client().get("/v1/health").status, 200);
}

TEST_P(ApiTest, TheClientsAddressIsTheProxysHeaderOnlyBehindAProxy) {
    // Everything but the address limit is lifted, and that one is a single request. The clock
    // stands still in this test, so a second account from the same address is refused however
    // slowly the test runs.
    ApiSettings oneAccountEach = unlimitedSettings();
    oneAccountEach.addressRate = 1;
    oneAccountEach.addressBurst = 1;
    // Creating an account needs no token, so the address is the only thing these requests can be
    // limited by.
    auto accountFrom = [](RunningServer& s, const std::string& address) {
        return s.client().send("POST", "/v1/accounts", "", "", "application/json", {{"X-Real-IP", address}}).status;
    };
    // The last argument says that the server is behind a proxy. The third request below passes
    // because its address has a bucket of its own.
    RunningServer behindProxy(GetParam(), oneAccountEach, true);
    EXPECT_EQ(accountFrom(behindProxy, "198.51.100.7"), 201);
    EXPECT_EQ(accountFrom(behindProxy, "198.51.100.7"), 429);
    EXPECT_EQ(accountFrom(behindProxy, "203.0.113.9"), 201);
    // Reached directly, a client cannot pick its address.
    RunningServer direct(GetParam(), oneAccountEach, false);
    EXPECT_EQ(accountFrom(direct, "198.51.100.7"), 201);
    // The header is ignored here, so both requests count against the address of the connection,
    // and naming another one does not help.
    EXPECT_EQ(accountFrom(direct, "203.0.113.9"), 429);
}

TEST_P(ApiTest, TheLogHoldsNoTokenSecretOrPersonalField) {
    // Declared outside the block, since the search at the end needs the strings after the players
    // are gone.
    std::vector<std::string> secrets;
    {
        auto ann = server().newPlayer("Annabel Quill");
        auto bob = server().newPlayer("Bartholomew");
        // The token's hash is listed beside the token, as the log should hold neither. The texts
        // after the names are sent further down in a saved game, an event and a picture.
        secrets = {ann.token, bob.token, Secrets::hashToken(ann.token), ann.friendCode, bob.friendCode,
                   "Annabel Quill", "Bartholomew", "Level 7 saved at home", "deathByLavaInTheKitchen",
                   "secret-comment-in-the-picture"};
        Answer rotated = http().send("POST", "/v1/me/token", bob.token, "");
        // The new token exists only after the change, so it joins the list here. Bob's old one
        // stays in the list and is used again below.
        secrets.push_back(rotated.json["token"]);
        std::string fresh = rotated.json["token"];
        http().call("POST", "/v1/me/friends", ann.token, Json{{"friendCode", bob.friendCode}});
        http().call("PUT", "/v1/me/saves/zv_save", ann.token,
                    Json{{"description", "Level 7 saved at home"}, {"playedMs", 5}, {"data", "e30="}, {"replacesVersion", 0}});
        // Without this the batch below would be refused with 403, and the test would not cover an
        // event that is taken.
        http().call("PATCH", "/v1/me", ann.token, Json{{"analyticsAllowed", true}});
        http().call("POST", "/v1/me/events", ann.token,
                    Json{{"events", {{{"name", "end_game.normal"}, {"params", {{"deathCause", "deathByLavaInTheKitchen"}}}}}}});
        http().send("PUT", "/v1/me/picture", ann.token, makePng(4, 4), "image/png");
        // Refused requests too: a stolen token, a name that is taken, junk in the path and the query.
        http().get("/v1/me", bob.token);
        http().call("PATCH", "/v1/me", fresh, Json{{"name", "annabel quill"}});
        // Puts the friend code where a log line might copy it: in the path and in the query.
        http().get("/v1/leaderboards/" + ann.friendCode + "/top?count=" + ann.friendCode, fresh);
        http().send("PATCH", "/v1/me", fresh, "{\"Bartholomew\": 1}");
    }
    std::string log = server().logText();
    // The log must be shown to hold these requests first, because an empty log would pass the
    // search below. The 409 is the one for the taken name.
    EXPECT_NE(log.find("POST /v1/accounts 201"), std::string::npos) << log;
    EXPECT_NE(log.find("PATCH /v1/me 409"), std::string::npos);
    for (const std::string& s : secrets) EXPECT_EQ(log.find(s), std::string::npos) << s << " is in the log:\n" << log;
}

}  // namespace
}  // namespace zv::server::test
