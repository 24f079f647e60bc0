// Friends by friend code, pictures, and analytics batches.

#include "ServerHarness.h"

#include "PngPicture.h"

namespace zv::server::test {
namespace {

// Each test plays one or more newly made players against a running server over HTTP and judges it
// by statuses and JSON answers. The steps of a test build on each other: a friend request made
// early is accepted, listed and removed further down, and a picture uploaded early must outlive
// the refused uploads after it. ids() turns a list from an answer into player ids in the server's
// order, and events() makes a batch of equal events for the analytics limits. TEST_P repeats each
// test for every parameter the suite is given.
std::vector<int64_t> ids(const Json& list) {
    std::vector<int64_t> out;
    for (const Json& e : list) out.push_back(e["playerId"]);
    return out;
}

TEST_P(ApiTest, AFriendRequestByCodeWaitsForTheOtherPlayersAcceptance) {
    auto ann = server().newPlayer("Ann");
    auto bob = server().newPlayer("Bob");
    auto cat = server().newPlayer("Cat");
    Answer asked = http().call("POST", "/v1/me/friends", ann.token, Json{{"friendCode", bob.friendCode}});
    // The steps below need this pending request, so a failure here ends the test instead of
    // causing a row of others.
    ASSERT_EQ(asked.status, 200) << asked.body;
    EXPECT_EQ(asked.json, (Json{{"playerId", bob.id}, {"state", "pending"}}));
    EXPECT_EQ(ids(http().get("/v1/me/friends", ann.token).json["outgoing"]), std::vector<int64_t>{bob.id});
    Answer bobs = http().get("/v1/me/friends", bob.token);
    EXPECT_EQ(ids(bobs.json["incoming"]), std::vector<int64_t>{ann.id});
    EXPECT_EQ(bobs.json["incoming"][0]["name"], "Ann");

    // Only the one asked accepts: Cat cannot accept Ann's request to Bob, nor Ann her own.
    std::string acceptAnn = "/v1/me/friends/" + std::to_string(ann.id) + "/accept";
    // The path names the asker and the token names the one accepting. Cat holds no request from
    // Ann, so the answer is 404 and not 403.
    EXPECT_EQ(http().call("POST", acceptAnn, cat.token, Json::object()).status, 404);
    EXPECT_EQ(http().call("POST", "/v1/me/friends/" + std::to_string(bob.id) + "/accept", ann.token, Json::object()).status, 404);
    // The two refused tries must have left the request pending, or this would fail.
    ASSERT_EQ(http().call("POST", acceptAnn, bob.token, Json::object()).status, 200);
    EXPECT_EQ(ids(http().get("/v1/me/friends", ann.token).json["friends"]), std::vector<int64_t>{bob.id});
    EXPECT_EQ(ids(http().get("/v1/me/friends", bob.token).json["friends"]), std::vector<int64_t>{ann.id});

    // Two players asking each other are friends at once.
    ASSERT_EQ(http().call("POST", "/v1/me/friends", cat.token, Json{{"friendCode", ann.friendCode}}).status, 200);
    // Cat's request already waits with Ann, so Ann's own request is answered "accepted" and no
    // accept call follows.
    Answer both = http().call("POST", "/v1/me/friends", ann.token, Json{{"friendCode", cat.friendCode}});
    EXPECT_EQ(both.json["state"], "accepted");

    // Either side removes; removing again finds nothing.
    EXPECT_EQ(http().del("/v1/me/friends/" + std::to_string(ann.id), bob.token).status, 204);
    EXPECT_EQ(ids(http().get("/v1/me/friends", ann.token).json["friends"]), std::vector<int64_t>{cat.id});
    EXPECT_EQ(http().del("/v1/me/friends/" + std::to_string(ann.id), bob.token).status, 404);

    EXPECT_EQ(http().call("POST", "/v1/me/friends", ann.token, Json{{"friendCode", ann.friendCode}}).status, 403);
    // This code belongs to nobody and gets 404, unlike a code of the wrong form, which gets 400.
    EXPECT_EQ(http().call("POST", "/v1/me/friends", ann.token, Json{{"friendCode", "ZZZZZZZZ"}}).status, 404);
}

TEST_P(ApiTest, APlayersPictureIsTheirCharacterUnlessTheyUploadACheckedPng) {
    auto ann = server().newPlayer("Ann");
    auto bob = server().newPlayer("Bob");
    Answer worn = http().call("PATCH", "/v1/me", ann.token, Json{{"character", 7}});
    EXPECT_EQ(worn.json["picture"], (Json{{"character", 7}}));
    std::string picturePath = "/v1/players/" + std::to_string(ann.id) + "/picture";
    // Reading the picture before any upload shows that the later 200 comes from the upload. Bob
    // asks, since other players may see it.
    EXPECT_EQ(http().get(picturePath, bob.token).status, 404);

    // Width and height differ, so an answer with the two swapped would not pass.
    std::string png = makePng(64, 48);
    ASSERT_EQ(http().send("PUT", "/v1/me/picture", ann.token, png, "image/png").status, 204);
    Answer me = http().get("/v1/me", ann.token);
    EXPECT_EQ(me.json["picture"], (Json{{"character", 7}, {"url", picturePath}}));
    Answer got = http().get(picturePath, bob.token);
    ASSERT_EQ(got.status, 200);
    EXPECT_EQ(got.contentType, "image/png");
    EXPECT_EQ(pngSize(got.body), (std::pair<unsigned, unsigned>{64, 48}));
    // Written again from its pixels: the text chunk the upload carried is gone.
    EXPECT_EQ(got.body.find("secret-comment-in-the-picture"), std::string::npos);
    // Without this check the one above would prove nothing if makePng() wrote no such text.
    ASSERT_NE(png.find("secret-comment-in-the-picture"), std::string::npos);

    struct Case {
        std::string body;
        std::string type;
        int status;
    };
    // One byte past the limit. The content is no PNG either, so 413 rather than 400 shows that the
    // size decides first.
    std::string big(PngPicture::MAX_BYTES + 1, 'x');
    const Case refused[] = {
        {makePng(257, 10), "image/png", 400},
        {makePng(10, 300), "image/png", 400},
        {png.substr(0, png.size() / 2), "image/png", 400},  // cut short
        {"GIF89a....", "image/png", 400},
        {png, "application/json", 415},
        {big, "image/png", 413},
    };
    for (const Case& c : refused) {
        Answer a = http().send("PUT", "/v1/me/picture", ann.token, c.body, c.type);
        EXPECT_EQ(a.status, c.status) << c.body.size() << " bytes as " << c.type;
        EXPECT_TRUE(a.json.contains("error"));
    }
    // The refused uploads left the first picture in place.
    EXPECT_EQ(pngSize(http().get(picturePath, bob.token).body), (std::pair<unsigned, unsigned>{64, 48}));
    EXPECT_EQ(http().del("/v1/me/picture", ann.token).status, 204);
    EXPECT_EQ(http().get(picturePath, bob.token).status, 404);
}

Json events(size_t n) {
    // Starts as an array, so a batch of no events would be an empty list and not null.
    Json list = Json::array();
    for (size_t i = 0; i < n; i++)
        list.push_back(Json{{"name", "end_game.normal"}, {"time", "2026-12-24T14:05:03.250Z"},
                            {"params", {{"score", 42}, {"deathCause", "lava"}, {"continue_game", false}}}});
    return Json{{"events", list}};
}

TEST_P(ApiTest, AnalyticsBatchesAreTakenOnlyFromPlayersWhoAllowedThem) {
    auto p = server().newPlayer();
    Answer refused = http().call("POST", "/v1/me/events", p.token, events(1));
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(refused.json["error"], "analytics_not_allowed");
    ASSERT_EQ(http().call("PATCH", "/v1/me", p.token, Json{{"analyticsAllowed", true}}).json["analyticsAllowed"], true);
    // 500 events are taken and 501 refused, which pins the limit from both sides.
    Answer taken = http().call("POST", "/v1/me/events", p.token, events(500));
    EXPECT_EQ(taken.status, 200) << taken.body;
    EXPECT_EQ(taken.json["stored"], 500);
    EXPECT_EQ(http().call("POST", "/v1/me/events", p.token, events(501)).status, 413);
    Json deep = events(1);
    // The batch is otherwise valid: an object inside params is its one fault.
    deep["events"][0]["params"]["nested"] = Json{{"a", 1}};
    EXPECT_EQ(http().call("POST", "/v1/me/events", p.token, deep).status, 400);
    ASSERT_EQ(http().call("PATCH", "/v1/me", p.token, Json{{"analyticsAllowed", false}}).status, 200);
    EXPECT_EQ(http().call("POST", "/v1/me/events", p.token, events(1)).status, 403);
}

}  // namespace
}  // namespace zv::server::test
