// The high-contrast look: its palettes (data under assets/) keep bricks, hazards, their outlines and the
// square's outline at 4.5:1 or more against the background, through every blend the run can show; every
// hazard is drawn in the outlined accent; and in the game the option swaps the palettes in and outlines
// the accent and the square.

#include "support/GameSceneFixture.h"

#include "platform/core/Assets.h"
#include "platform/core/Json.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/scene/Material.h"
#include "run/ColorPalette.h"
#include "accessibility/AccessibilityOptions.h"
#include "square/SquareController.h"
#include "square/SquareSprite.h"
#include "track/LevelTable.h"
#include "track/Track.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

namespace zv {
namespace {

// WCAG 2 relative luminance and contrast ratio, on the colours' 8-bit channels.
double hcLuminance(const Color& c) {
    auto channel = [](float v) {
        const double s = Color::toByte(v) / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
double hcContrast(const Color& a, const Color& b) {
    const double la = hcLuminance(a), lb = hcLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr double MIN_RATIO = 4.5;

// Every pair the player must tell apart, in one palette.
void expectReadable(const ColorPalette& p, const HighContrastLook& look, const std::string& where) {
    struct Pair {
        const char* what;
        Color a, b;
        double min;
    } pairs[] = {
        {"bricks on the background", p.foreground, p.background, MIN_RATIO},
        {"hazards on the background", p.foregroundAccent, p.background, MIN_RATIO},
        {"the hazards' outline on the background", look.hazardOutline, p.background, MIN_RATIO},
        {"the hazards' inner outline on the bricks", look.hazardOutlineInner, p.foreground, MIN_RATIO},
        {"the square's outline on the background", look.squareOutline, p.background, MIN_RATIO},
        {"the square's inner outline on the bricks", look.squareOutlineInner, p.foreground, MIN_RATIO},
        // Spikes sit on bricks: the fill itself tells them apart too (the graphics threshold).
        {"hazards on the bricks", p.foregroundAccent, p.foreground, 3.0},
    };
    for (const Pair& pair : pairs)
        EXPECT_GE(hcContrast(pair.a, pair.b), pair.min) << where << ": " << pair.what;
}

TEST(HighContrast, EveryPaletteAndEveryBlendKeepsTheTrackTheHazardsAndTheSquareAboveFourAndAHalfToOne) {
    // The table's colours alone: its templates belong to a scene, which this test does not load.
    std::ifstream in(Assets::path("content/levels.json"));
    Json j = Json::parse(in, nullptr, false);
    ASSERT_TRUE(j.is_object());
    Json levels = Json::array();
    for (const Json& level : j["levels"]) levels.push_back({{"colorSetIndex", level.value("colorSetIndex", 0)}});
    const LevelTable table = LevelTable::fromJson(
        {{"colorSets", j["colorSets"]}, {"highContrast", j["highContrast"]}, {"levels", levels}}, "content/levels.json");
    const HighContrastLook& look = table.highContrast;
    ASSERT_FALSE(look.colorSets.empty());
    EXPECT_GE(look.colorSets.size(), table.colorSets.size()) << "a high-contrast set for each level's colours";
    EXPECT_GT(look.outlineWidth, 0.0f);
    // The palettes themselves, and the blends a run shows: one palette to the next within a set, and a
    // level's change from any of its palettes to the next level's first.
    for (size_t s = 0; s < look.colorSets.size(); s++) {
        const std::vector<ColorPalette>& colors = look.colorSets[s].colors;
        ASSERT_FALSE(colors.empty());
        const std::vector<ColorPalette>& nextSet = look.colorSets[(s + 1) % look.colorSets.size()].colors;
        for (size_t k = 0; k < colors.size(); k++) {
            const ColorPalette& from = colors[k];
            for (const ColorPalette* to : {&colors[(k + 1) % colors.size()], &nextSet.front()})
                for (int step = 0; step <= 10; step++) {
                    const ColorPalette p = ColorPalette::lerp(from, *to, static_cast<float>(step) / 10.0f);
                    expectReadable(p, look, "set " + std::to_string(s) + " palette " + std::to_string(k) +
                                                " blend " + std::to_string(step * 10) + " %");
                }
        }
    }
}

// Every part that kills is drawn with the accent material, the one that wears the outline.
TEST(HighContrast, EveryHazardTemplateDrawsInTheOutlinedAccent) {
    const char* templates[] = {"templates/hazards/CrusherBlock.json", "templates/hazards/Cannon.json",
                               "templates/hazards/CannonBall.json",   "templates/hazards/Volcano.json",
                               "templates/hazards/Bat.json",          "templates/hazards/Floater.json",
                               "templates/hazards/Dragon.json",       "templates/track/Spikes.json",
                               "templates/track/MovingSpikes.json"};
    for (const char* file : templates) {
        std::ifstream in(Assets::path(file));
        const Json j = Json::parse(in, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << file;
        int accented = 0;
        std::function<void(const Json&)> walk = [&](const Json& o) {
            if (o.is_object()) {
                if (o.value("type", "") == "SpriteRenderer" && o.value("material", "") == "foregroundAccent") ++accented;
                for (const auto& [key, v] : o.items()) walk(v);
            } else if (o.is_array()) {
                for (const Json& v : o) walk(v);
            }
        };
        walk(j);
        EXPECT_GT(accented, 0) << file;
    }
}

class HighContrastGameTest : public test::GameSceneFixture {
public:
    void SetUp() override {
        options_.overrideHighContrast(highContrast);
        options_.registerWithApp();
        GameSceneFixture::SetUp();
    }
    bool highContrast = true;
    AccessibilityOptions options_;
};

TEST_F(HighContrastGameTest, TheRunWearsTheHighContrastPalettesAndOutlinesTheAccentAndTheSquare) {
    startRun();
    const Track* track = findService<Track>();
    ASSERT_NE(track, nullptr);
    const ColorPalette& first = track->table.highContrast.colorSets.at(0).colors.at(0);
    EXPECT_TRUE(Materials::get("background")->color() == first.background);
    EXPECT_TRUE(Materials::get("foreground")->color() == first.foreground);
    EXPECT_FLOAT_EQ(Materials::get("foregroundAccent")->outline().width, track->table.highContrast.outlineWidth);
    SquareSprite* sprite = gc->parts.square->sprite();
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->spriteRenderer.get(), nullptr);
    EXPECT_GT(sprite->spriteRenderer->outline.width, 0.0f);
}

class DefaultLookGameTest : public HighContrastGameTest {
public:
    DefaultLookGameTest() { highContrast = false; }
};

TEST_F(DefaultLookGameTest, WithoutTheOptionNothingIsOutlined) {
    startRun();
    EXPECT_FLOAT_EQ(Materials::get("foregroundAccent")->outline().width, 0.0f);
    SquareSprite* sprite = gc->parts.square->sprite();
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->spriteRenderer.get(), nullptr);
    EXPECT_FLOAT_EQ(sprite->spriteRenderer->outline.width, 0.0f);
}

}  // namespace
}  // namespace zv
