// Accounts: anonymous creation, the token as the only key, names, rotation, deletion with every row,
// and the health answer.

#include "ServerHarness.h"

#include "Secrets.h"

namespace zv::server::test {
namespace {

// Drives the account routes over HTTP and checks status codes and JSON answers, with the whole set
// repeated for each engine the suite is instantiated with. Each test makes its own players and
// passes their tokens along, since the token decides whose account a request touches. One test
// goes past HTTP to the storage to see what is kept there. The health answer is compared whole, so
// an extra field would fail it.
TEST_P(ApiTest, HealthNamesTheEngineOnceTheDatabaseAnswers) {
    Answer a = http().get("/v1/health");
    EXPECT_EQ(a.status, 200);
    EXPECT_EQ(a.json, (Json{{"status", "ok"}, {"db", GetParam().engine}}));
}

TEST_P(ApiTest, AnAnonymousAccountGetsAnIdA256BitTokenAndAFriendCodeAndIsReachedByTheTokenAlone) {
    // Sent with neither token nor body: creation needs no credentials and hands them out.
    Answer made = http().send("POST", "/v1/accounts", "", "");
    ASSERT_EQ(made.status, 201) << made.body;
    std::string token = made.json["token"];
    EXPECT_TRUE(Secrets::isTokenForm(token));  // 64 hex digits: 256 bits
    EXPECT_TRUE(Secrets::isFriendCodeForm(made.json["friendCode"]));
    EXPECT_TRUE(made.json["name"].is_null());
    EXPECT_EQ(made.json["picture"], (Json{{"character", 0}}));
    // Equal to the manual clock's start, as nothing has advanced it: the server stamps accounts
    // from that clock and not from the system's.
    EXPECT_EQ(made.json["createdMs"], ManualClock::START_MS);

    Answer me = http().get("/v1/me", token);
    ASSERT_EQ(me.status, 200);
    EXPECT_EQ(me.json["playerId"], made.json["playerId"]);
    // The token is in the creation answer but is not repeated when the account is read.
    EXPECT_FALSE(me.json.contains("token"));

    Answer other = http().send("POST", "/v1/accounts", "", "");
    EXPECT_NE(other.json["token"], made.json["token"]);
    EXPECT_NE(other.json["playerId"], made.json["playerId"]);
}

TEST_P(ApiTest, TheServerKeepsOnlyTheTokensHash) {
    auto p = server().newPlayer();
    EXPECT_TRUE(server().storage().account(Secrets::hashToken(p.token)).ok());
    // Looking up by the raw token must fail: if it were stored as it is, this would find the
    // account.
    EXPECT_EQ(server().storage().account(p.token).outcome, Outcome::Unauthorized);
}

TEST_P(ApiTest, DisplayNamesAreCheckedAndUniqueWhateverTheirCase) {
    auto ann = server().newPlayer();
    auto bob = server().newPlayer();
    struct Case {
        std::string name;
        int status;
    };
    // The cases rename the same account in turn. The limit of 16 counts characters, not bytes:
    // "Ёлка Палка" is 10 characters but 19 bytes in UTF-8 and passes. In the escaped names the
    // letter after a \x escape must not be a hex digit, or C++ would read it as part of the
    // escape.
    const Case cases[] = {
        {"Ann", 200},
        {"zoë_the-2nd", 200},          // letters of any script, digits, '_' and '-'
        {"Ёлка Палка", 200},            // one space inside
        {"abcdefghijklmnop", 200},      // 16
        {"ab", 400},                    // too short
        {"abcdefghijklmnopq", 400},     // 17
        {" Ann", 400},
        {"Ann ", 400},
        {"An  n", 400},
        {"Ann\x07", 400},                // a control character
        {"Ann\xc2\x85x", 400},           // a C1 control
        {"An\xe2\x80\xaen", 400},        // right-to-left override
        {"Ann!", 400},
        {"A\xf0\x9f\x98\x80n", 400},     // an emoji is not a letter
    };
    for (const Case& c : cases) {
        Answer a = http().call("PATCH", "/v1/me", ann.token, Json{{"name", c.name}});
        EXPECT_EQ(a.status, c.status) << c.name << ": " << a.body;
        EXPECT_TRUE(a.json.contains(c.status == 200 ? "name" : "error")) << c.name;
        if (c.status == 200) {
            EXPECT_EQ(a.json["name"], c.name);
        }
    }
    ASSERT_EQ(http().call("PATCH", "/v1/me", ann.token, Json{{"name", "Zoë"}}).status, 200);
    // Ë against ë shows that case is folded beyond ASCII, so a plain byte-wise lowering would let
    // this duplicate through.
    Answer taken = http().call("PATCH", "/v1/me", bob.token, Json{{"name", "ZOË"}});
    EXPECT_EQ(taken.status, 409);
    EXPECT_EQ(taken.json["error"], "name_taken");
    // Ann may change the case of her own name; once she moves on, hers is free.
    EXPECT_EQ(http().call("PATCH", "/v1/me", ann.token, Json{{"name", "zoë"}}).status, 200);
    EXPECT_EQ(http().call("PATCH", "/v1/me", ann.token, Json{{"name", "Annie"}}).status, 200);
    EXPECT_EQ(http().call("PATCH", "/v1/me", bob.token, Json{{"name", "ZOË"}}).status, 200);
}

TEST_P(ApiTest, NamesThatAreNotUtf8AreRefusedAsTheBodyIsNoJson) {
    auto p = server().newPlayer();
    // Written as raw bytes through send(), because the JSON library refuses to serialise a string
    // that is not UTF-8.
    Answer a = http().send("PATCH", "/v1/me", p.token, std::string("{\"name\": \"An\xff\xfen\"}"));
    EXPECT_EQ(a.status, 400);
    EXPECT_EQ(a.json["error"], "bad_request");
    EXPECT_TRUE(http().get("/v1/me", p.token).json["name"].is_null());
}

TEST_P(ApiTest, ARotatedTokenReplacesTheOldOneAtOnce) {
    auto p = server().newPlayer("Rotor");
    Answer r = http().send("POST", "/v1/me/token", p.token, "");
    ASSERT_EQ(r.status, 200) << r.body;
    std::string fresh = r.json["token"];
    EXPECT_TRUE(Secrets::isTokenForm(fresh));
    // The old token is refused on the very next request, with no period in which both work; the
    // name read below shows that the new one opens the same account.
    EXPECT_EQ(http().get("/v1/me", p.token).status, 401);
    Answer me = http().get("/v1/me", fresh);
    EXPECT_EQ(me.status, 200);
    EXPECT_EQ(me.json["name"], "Rotor");
}

TEST_P(ApiTest, DeletingAnAccountTakesEverythingOfItsWithIt) {
    auto gone = server().newPlayer("Leaver");
    auto stay = server().newPlayer("Stayer");
    // The setup uses ASSERT throughout: if a row were never created, its absence after the
    // deletion would prove nothing. The friendship takes both sides, a request by friend code and
    // then an acceptance by the requester's id.
    ASSERT_EQ(http().call("POST", "/v1/me/friends", stay.token, Json{{"friendCode", gone.friendCode}}).status, 200);
    ASSERT_EQ(http().call("POST", "/v1/me/friends/" + std::to_string(stay.id) + "/accept", gone.token, Json::object()).status, 200);
    ASSERT_EQ(http().call("POST", "/v1/leaderboards/normal/scores", gone.token, Json{{"value", 40}, {"runMs", 60000}}).status, 200);
    ASSERT_EQ(http().call("PUT", "/v1/me/saves/zv_save", gone.token,
                          Json{{"description", "Level 3"}, {"playedMs", 1000}, {"data", "e30="}, {"replacesVersion", 0}})
                  .status,
              200);
    ASSERT_EQ(http().send("PUT", "/v1/me/picture", gone.token, makePng(8, 8), "image/png").status, 204);

    EXPECT_EQ(http().del("/v1/me", gone.token).status, 204);
    EXPECT_EQ(http().get("/v1/me", gone.token).status, 401);
    // Only the deleted player had posted a score, so the whole board must come back empty.
    EXPECT_EQ(http().get("/v1/leaderboards/normal/top", stay.token).json["entries"], Json::array());
    Answer friends = http().get("/v1/me/friends", stay.token);
    EXPECT_EQ(friends.json["friends"], Json::array());
    // Asked for by id with the other player's token, since the deleted one now gets 401 and would
    // hide whether the picture is gone.
    EXPECT_EQ(http().get("/v1/players/" + std::to_string(gone.id) + "/picture", stay.token).status, 404);
    // The name is free again.
    EXPECT_EQ(http().call("PATCH", "/v1/me", stay.token, Json{{"name", "leaver"}}).status, 200);
}

}  // namespace
}  // namespace zv::server::test
