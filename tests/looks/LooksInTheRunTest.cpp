// The chosen looks in a run of the real game scene: the square wears the stored character, leaves the
// stored trail and puts the helmet on in the stored look, and "start_game" names all three.

#include "support/GameSceneFixture.h"

#include "analytics/AnalyticsManager.h"
#include "looks/CharactersModel.h"
#include "looks/ShieldVisualModel.h"
#include "looks/TrailsModel.h"
#include "platform/core/DateTime.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "progress/Prefs.h"
#include "skills/SkillsModel.h"
#include "square/HelmetController.h"
#include "square/SquareSprite.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zv {
namespace {

const std::string CATALOGUE = std::string(ZORVANE_ASSETS_DIR) + "/../tests/looks/looks.json";

struct Worn {
    int32_t character, trail, shield;
    int shieldLevel;
    // What the run shows.
    std::string bodyPicture;       // empty: the drawn body
    std::optional<Color> bodyColour;
    bool faceShown;
    std::string trailObject;       // the trail mount's child
    std::string helmetPicture;     // empty: no helmet, or the drawn one
    Json startGame;                // "start_game"'s parameters
};

class LooksInTheRunTest : public test::GameSceneFixture, public ::testing::WithParamInterface<Worn> {
protected:
    void SetUp() override {
        DateTime::setNowOverride(DateTime::fromCivil(2026, 12, 24, 9, 0, 0));
        analytics = std::make_unique<AnalyticsManager>(journalDir.path());
        GameSceneFixture::SetUp();
    }
    void TearDown() override {
        GameSceneFixture::TearDown();
        analytics.reset();
        DateTime::setNowOverride(std::nullopt);
    }

    std::vector<Json> startGameEvents() const {
        std::vector<Json> out;
        std::ifstream in(journalDir.path() + "/" + AnalyticsJournal::FILE_NAME);
        for (std::string l; std::getline(in, l);) {
            Json e = Json::parse(l, nullptr, false);
            if (e.is_object() && e["name"] == "start_game") out.push_back(e["params"]);
        }
        return out;
    }

    test::TempDir journalDir;
    std::unique_ptr<AnalyticsManager> analytics;
};

TEST_P(LooksInTheRunTest, TheStoredChoicesAreWornInTheRunAndNamedWhenItStarts) {
    const Worn& w = GetParam();
    Prefs::saveUnlockedCharacters({1, w.character});
    Prefs::saveSelectedCharacterId(w.character);
    Prefs::saveUnlockedTrailsId({1, w.trail});
    Prefs::saveSelectedTrailId(w.trail);
    Prefs::saveUnlockedShieldsId({1, w.shield});
    Prefs::saveSelectedShieldId(w.shield);
    Prefs::saveSkillLevel("shield", w.shieldLevel);
    findService<SkillsModel>()->loadSkills();
    // The scene read the shipped catalogue as it started; this one is the test's, resolved as a scene
    // start resolves it.
    auto* characters = findService<CharactersModel>();
    auto* trails = findService<TrailsModel>();
    auto* shields = findService<ShieldVisualModel>();
    ASSERT_TRUE(characters && trails && shields);
    ASSERT_TRUE(characters->loadCatalogueFile(CATALOGUE));
    ASSERT_TRUE(trails->loadCatalogueFile(CATALOGUE));
    ASSERT_TRUE(shields->loadCatalogueFile(CATALOGUE));
    characters->initSelectedItem();
    shields->initSelectedItem();

    startRun();
    SquareSprite* sprite = gc->parts.square->sprite();
    ASSERT_NE(sprite, nullptr);
    SpriteRenderer* body = sprite->spriteRenderer.get();
    ASSERT_NE(body, nullptr);
    if (w.bodyPicture.empty()) {
        EXPECT_EQ(body->shape, SpriteRenderer::Shape::Rect);
    } else {
        EXPECT_EQ(body->shape, SpriteRenderer::Shape::Image);
        EXPECT_EQ(body->image, w.bodyPicture);
        EXPECT_EQ(body->size, (Vec2{2.2f, 2.2f})) << "sized to the square";
    }
    if (w.bodyColour) {
        EXPECT_EQ(body->color(), *w.bodyColour);
    }
    for (const ObjectHandle& face : sprite->faceGameObjects) {
        ASSERT_NE(face.get(), nullptr);
        EXPECT_EQ(face.get()->activeSelf(), w.faceShown);
    }

    GameObject* mount = sprite->trailContainerGameObject.get();
    ASSERT_TRUE(mount && mount->child(0));
    EXPECT_EQ(mount->child(0)->name(), w.trailObject);

    HelmetController* helmet = sprite->helmetController.get();
    EXPECT_EQ(helmet != nullptr, w.shieldLevel > 0);
    if (helmet && !w.helmetPicture.empty()) {
        for (SpriteRenderer* piece : {helmet->shieldImage.get(), helmet->shieldChunk1Image.get(),
                                      helmet->shieldChunk2Image.get()}) {
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->shape, SpriteRenderer::Shape::Image);
            EXPECT_EQ(piece->image, w.helmetPicture);
        }
        EXPECT_GT(helmet->shieldImage->size.x, 2.0f) << "the picture covers the drawn helmet's box";
    }

    const std::vector<Json> starts = startGameEvents();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], w.startGame);
}

Json startData(const char* character, const char* trail, const char* shield) {
    return {{"character", character}, {"trail", trail}, {"game_mode", "normal"}, {"control_method", "swipe"},
            {"shield", shield}};
}

INSTANTIATE_TEST_SUITE_P(
    Looks, LooksInTheRunTest,
    ::testing::Values(
        // A picture replaces the drawn body and its face; the helmet and both halves wear the look's.
        Worn{2, 2, 2, 1, "textures/diamond.png", Color::white(), false, "ExplosionParticles",
             "textures/diamond.png", startData("Gem", "Embers", "Knight")},
        // A character without a picture takes its colour; no helmet: its look is not named.
        Worn{3, 1, 2, 0, "", Color::fromHex("#FF6F59"), true, "Trail", "", startData("Coral", "Ribbon", "none")},
        // The first items have no pictures and no effect of their own: the square as it always looked.
        Worn{1, 1, 1, 1, "", Color::fromHex("#FFD166"), true, "Trail", "", startData("Cube", "Ribbon", "Plain")}));

// A new player's first run unlocks and stores the free characters (the shipped catalogue's 1, 2, 3).
class FirstRunLooksTest : public test::GameSceneFixture {
public:
    FirstRunLooksTest() { newPlayer = true; }
};

TEST_F(FirstRunLooksTest, TheFirstRunStoresTheFreeCharacters) {
    startRun();
    EXPECT_EQ(Prefs::loadUnlockedCharacters(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(Prefs::loadUnlockedCharactersAsString(), "AQEAAAACAAAAAwAAAA==");
}

}  // namespace
}  // namespace zv
