// The catalogue of the square's looks as shipped (assets/content/looks.json) and its pictures: every
// item is whole, every picture and trail loads, every character stands out from the bricks of every
// palette (and from the sky behind them), and each helmet's two pieces make up the helmet.

#include "platform/core/Assets.h"
#include "platform/core/Json.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/graphics/TrailRenderer.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/SvgPicture.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "run/ColorPalette.h"
#include "looks/CharactersModel.h"
#include "platform/store/Settings.h"
#include "square/TrailController.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>

namespace zv {
namespace {

constexpr const char* KINDS[] = {"characters", "trails", "shields"};
// A check passes at exactly 3.0 and above. The looks test applies it to the body or the outline on
// bricks, and to the body alone against the backgrounds.
constexpr double MIN_CONTRAST = 3.0;

std::string svgText(const std::string& assetPath) { return readTextFile(Assets::path(assetPath)).value_or(""); }

// WCAG relative luminance and contrast ratio.
double luminance(const Color& c) {
    // The channel is rounded to its byte before it is made linear, so the ratio is that of the
    // 8-bit colour which hex() prints in a failure message.
    auto channel = [](float v) {
        const double s = Color::toByte(v) / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
// The lighter colour goes on top whichever argument it is, so the order of a and b doesn't matter.
// Equal colours give 1; black and white give (1 + 0.05) / (0 + 0.05) = 21, the largest ratio there
// is.
double contrast(const Color& a, const Color& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
std::string hex(const Color& c) {
    // Eight bytes hold the hash sign, six digits and the closing zero, with nothing to spare.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", Color::toByte(c.r), Color::toByte(c.g), Color::toByte(c.b));
    return text;
}

// The palettes of content/levels.json, in the order its colour sets list them.
std::vector<ColorPalette> palettes() {
    std::vector<ColorPalette> out;
    const Json j = loadJsonFile(Assets::path("content/levels.json")).value_or(Json());
    for (const Json& set : j.value("colorSets", Json::array()))
        for (const Json& p : set.value("colors", Json::array())) {
            // A colour that is missing or can't be parsed turns white instead of dropping its
            // palette, so it still takes part in the contrast checks, as white.
            auto colour = [&p](const char* key) { return Color::fromHex(p.value(key, "")).value_or(Color::white()); };
            out.push_back({colour("background"), colour("backgroundObjects"), colour("foreground"),
                           colour("foregroundShadow"), colour("foregroundAccent"), colour("foregroundDetails")});
        }
    return out;
}

// Every colour a brick face takes: each palette's foreground, and every tenth of the way through a blend
// from any palette to any other (the game blends from wherever it is to the next one).
std::vector<Color> brickColours(const std::vector<ColorPalette>& palettes) {
    // Pairs are taken in both orders and each palette with itself, so repeats are expected. N
    // palettes give N * N * 11 colours: two give 44. The step k runs up to 10 inclusive so that
    // the far end of the blend is covered as well.
    std::vector<Color> out;
    for (const ColorPalette& a : palettes)
        for (const ColorPalette& b : palettes)
            for (int k = 0; k <= 10; k++) out.push_back(ColorPalette::lerp(a, b, k / 10.0f).foreground);
    return out;
}

// An element's attribute in an SVG start tag, or empty.
std::string attribute(const std::string& tag, const std::string& name) {
    // The whitespace before the name and the equals sign right after it make the match exact:
    // asking for "stroke" doesn't find "stroke-width", and asking for "width" doesn't find it
    // either. Only values in double quotes are seen, and the name goes into the pattern unescaped,
    // so it must hold no regex characters.
    std::smatch m;
    if (std::regex_search(tag, m, std::regex("\\s" + name + "=\"([^\"]*)\""))) return m[1];
    return "";
}
// The start tag of the element with this id, or empty.
std::string elementById(const std::string& svg, const std::string& id) {
    // Neither stretch of the pattern can cross a closing bracket, so the id has to sit in the same
    // tag as the element name. The first match in the text wins. The id is put into the pattern as
    // it is, so it must be free of regex characters.
    std::smatch m;
    if (std::regex_search(svg, m, std::regex("<[a-zA-Z]+[^>]*\\sid=\"" + id + "\"[^>]*>"))) return m[0];
    return "";
}

// A picture drawn into memory, so that tests can read its texels. It owns its surface and frees it
// through SDL. If drawing or converting fails the surface is null and w() and h() are 0, so
// callers check the size before they call at(), which checks neither the surface nor the
// coordinates.
struct Raster {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface{nullptr, SDL_FreeSurface};
    explicit Raster(const std::string& assetPath, float scale) {
        std::string error;
        surface.reset(SvgPicture::rasterise(svgText(assetPath), scale, error));
        // The conversion makes a new surface, and it is finished before reset() frees the one it
        // reads from. RGBA32 means the byte order r, g, b, a on any machine, which at() relies on.
        if (surface) surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
    }
    int w() const { return surface ? surface->w : 0; }
    int h() const { return surface ? surface->h : 0; }
    // The texel's bytes r, g, b, a.
    std::array<uint8_t, 4> at(int x, int y) const {
        // Rows are pitch bytes apart, which may be more than 4 * w because of padding, so the row
        // offset can't be worked out from the width.
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
        const uint8_t* p = row + 4 * x;
        return {p[0], p[1], p[2], p[3]};
    }
};
// GoogleTest builds a new fixture for each test, so the catalogue is read from disk afresh every
// time. Tests get it by const reference and can't change it. A file that can't be loaded leaves a
// null value, which EveryCatalogueIsWhole reports by name.
class LooksContentTest : public ::testing::Test {
protected:
    const Json& looks() const { return looks_; }

private:
    Json looks_ = loadJsonFile(Assets::path("content/looks.json")).value_or(Json());
};

// The tolerance applies to each of the three colour channels separately, while alpha must be
// exactly 255: a half-covered texel at an antialiased edge doesn't match, however close its colour
// is.
bool near(const std::array<uint8_t, 4>& a, const Color& c, int tolerance) {
    return std::abs(a[0] - Color::toByte(c.r)) <= tolerance && std::abs(a[1] - Color::toByte(c.g)) <= tolerance &&
           std::abs(a[2] - Color::toByte(c.b)) <= tolerance && a[3] == 255;
}

TEST_F(LooksContentTest, EveryCatalogueIsWhole) {
    ASSERT_TRUE(looks().is_object()) << "content/looks.json";
    struct Need {
        const char* kind;
        size_t atLeast;
        std::vector<const char*> fields;  // besides id, name, cost, picture, rewardItem, galaxyAppsExclusive
    };
    // The counts are lower bounds, so the catalogue can grow without a change here. The picture
    // test adds up the same minimums and must follow if these are altered.
    const Need needs[] = {{"characters", 16, {"mainColor"}}, {"trails", 8, {"trail"}}, {"shields", 6, {"chunk1", "chunk2"}}};
    for (const Need& need : needs) {
        SCOPED_TRACE(need.kind);
        const Json& cat = looks()[need.kind];
        ASSERT_TRUE(cat.is_object());
        ASSERT_TRUE(cat["items"].is_array());
        EXPECT_GE(cat["items"].size(), need.atLeast);
        // The fallback is true, so a catalogue that leaves the key out fails just like one that
        // ships with everything unlocked.
        EXPECT_EQ(cat.value("unlockAll", true), false);
        EXPECT_TRUE(std::filesystem::is_regular_file(Assets::path(cat.value("randomPicture", ""))));
        std::set<int> ids;
        std::set<std::string> names;
        // Both are carried along the items of one kind and start again for the next kind.
        int lastPrice = 0, rewards = 0;
        for (const Json& item : cat["items"]) {
            const int id = item.value("id", -1);
            SCOPED_TRACE(id);
            EXPECT_GE(id, 1) << "ids count from 1; -1 is the random choice";
            // The set refuses a value it already holds, and second is then false, so a duplicate
            // fails at its later item. The ids gathered here are also what the default and free
            // items are checked against after the loop.
            EXPECT_TRUE(ids.insert(id).second) << "one id, one item";
            EXPECT_TRUE(names.insert(item.value("name", "")).second) << "a name of its own";
            EXPECT_FALSE(item.value("name", "").empty());
            for (const char* f : {"cost", "picture", "rewardItem", "galaxyAppsExclusive"})
                EXPECT_TRUE(item.contains(f)) << f;
            for (const char* f : need.fields) EXPECT_TRUE(item.contains(f)) << f;
            const bool reward = item.value("rewardItem", false);
            rewards += reward;
            EXPECT_EQ(item.contains("lockView"), reward) << "a reward-only item, and only one, shows a lock view";
            const int cost = item.value("cost", -1);
            EXPECT_GE(cost, 0);
            // Free and reward-only items stand outside the price order and leave lastPrice alone.
            // Costs 0, 100, a reward at 50, 100, 250 pass: 0 and the reward are skipped, the
            // second 100 equals lastPrice, and 250 is above it.
            if (!reward && cost > 0) {
                EXPECT_GE(cost, lastPrice) << "prices rise along the catalogue";
                lastPrice = cost;
            }
        }
        if (std::string(need.kind) == "characters") {
            EXPECT_GE(rewards, 3);
        }
        const int def = cat.value("defaultItemId", -1);
        EXPECT_TRUE(ids.count(def)) << "the default is an item";
        ASSERT_TRUE(cat["freeItems"].is_array());
        const auto& free = cat["freeItems"];
        EXPECT_NE(std::find(free.begin(), free.end(), Json(def)), free.end()) << "the default is free";
        // The type is tested first, so a free item that isn't an integer fails the expectation and
        // get<int>() is not called on it.
        for (const Json& f : free) EXPECT_TRUE(f.is_number_integer() && ids.count(f.get<int>())) << f;
    }
}

TEST_F(LooksContentTest, TheCharactersCatalogueReadsItWithoutAComplaint) {
    test::LogCapture log;
    Settings::store().openInMemory();
    // The count is taken just before the model is created and compared just after, so content
    // errors counted by earlier tests don't matter.
    const int errors = Content::errorCount();
    Scene scene;
    auto* names = scene.createObject("Looks")->addComponent<CharactersModel>();
    EXPECT_EQ(Content::errorCount(), errors);
    ASSERT_NE(names->getItemById(1), nullptr);
    EXPECT_EQ(names->getItemById(1)->getName(), "Cube");
    names->selectItem(CharactersModel::RANDOM_ITEM_ID);
    EXPECT_EQ(names->getCurrentRawItemName(), "Random");
}

TEST_F(LooksContentTest, EveryPictureLoadsAtEverySize) {
    // A set, because kinds may share a picture, such as the one for the random choice; each path
    // is then loaded once per size.
    std::set<std::string> paths;
    for (const char* kind : KINDS) {
        const Json& cat = looks()[kind];
        paths.insert(cat.value("randomPicture", ""));
        for (const Json& item : cat["items"])
            for (const char* f : {"picture", "lockView", "chunk1", "chunk2"})
                if (item.contains(f)) paths.insert(item.value(f, ""));
    }
    // One picture for each of 16 characters and 8 trails, three for each of 6 shields (whole and
    // two chunks) and at least one random picture: 43 different paths. Lock views come on top.
    ASSERT_GE(paths.size(), 16u + 8u + 6u * 3u + 1u);
    for (int height : {640, 960, 1920}) {
        test::LogCapture log;
        // The width follows from a 9:16 portrait screen: 360, 540 and 1080 for the three heights.
        auto target = RenderTarget::offscreen(height * 9 / 16, height);
        ASSERT_TRUE(target);
        for (const std::string& path : paths) {
            EXPECT_TRUE(SvgPicture::isSvgPath(path)) << path;
            const Texture* t = target->image(path);
            EXPECT_TRUE(t && t->width > 0 && t->height > 0) << path << " at " << height;
        }
        // The streamed message is evaluated only when the expectation fails, and then the list has
        // at least one text, so front() has something to return.
        EXPECT_TRUE(log.texts(Log::Level::Error).empty()) << log.texts(Log::Level::Error).front();
    }
}

TEST_F(LooksContentTest, EveryTrailIsATrailOfItsOwn) {
    test::LogCapture log;
    const int errors = Content::errorCount();
    std::set<std::string> effects;
    Scene scene;
    for (const Json& item : looks()["trails"]["items"]) {
        const std::string file = item.value("trail", "");
        SCOPED_TRACE(file);
        std::optional<Json> j = loadJsonFile(Assets::path(file));
        ASSERT_TRUE(j && j->is_object());
        Json effect = *j;
        // The name is taken out of the copy before it is compared, so two trails that differ in
        // nothing but their name count as the same effect. The template below is built from j,
        // which still has its name.
        effect.erase("name");
        EXPECT_TRUE(effects.insert(effect.dump()).second) << "an effect no other trail has";
        Template t(j->value("name", ""), parseObjectDesc(*j, file, j->value("name", "")));
        GameObject* o = scene.instantiate(t, {});
        ASSERT_NE(o, nullptr);
        EXPECT_NE(o->getComponent<TrailController>(), nullptr) << "the square's trail mount needs its controller";
        EXPECT_NE(o->getComponentInChildren<TrailRenderer>(true), nullptr);
        EXPECT_NE(o->getComponentInChildren<ParticleSystem>(true), nullptr) << "a jump puffs";
    }
    EXPECT_EQ(Content::errorCount(), errors);
    EXPECT_TRUE(log.texts(Log::Level::Error).empty());

    // The default trail is the one the square has always worn, so runs look as they did.
    const Json& trails = looks()["trails"];
    std::string defaultFile;
    // The two fallbacks differ, 0 and -1, so an item without an id can't be taken for the default
    // of a catalogue that names none.
    for (const Json& item : trails["items"])
        if (item.value("id", 0) == trails.value("defaultItemId", -1)) defaultFile = item.value("trail", "");
    std::optional<Json> def = loadJsonFile(Assets::path(defaultFile));
    std::optional<Json> worn = loadJsonFile(Assets::path("templates/square/Trail.json"));
    ASSERT_TRUE(def && worn);
    def->erase("name");
    worn->erase("name");
    EXPECT_EQ(*def, *worn);
}

TEST_F(LooksContentTest, EveryCharacterStandsOutFromTheBricksOfEveryPalette) {
    const std::vector<ColorPalette> all = palettes();
    // With fewer than two palettes there would be no blend between different ones to test.
    ASSERT_GE(all.size(), 2u);
    const std::vector<Color> bricks = brickColours(all);
    std::vector<Color> skies;
    for (const ColorPalette& p : all) skies.push_back(p.background);
    for (const Json& item : looks()["characters"]["items"]) {
        const std::string name = item.value("name", "");
        SCOPED_TRACE(name);
        const std::optional<Color> main = Color::fromHex(item.value("mainColor", ""));
        ASSERT_TRUE(main) << "mainColor";
        std::optional<Color> outline;
        if (item.contains("outline")) {
            outline = Color::fromHex(item.value("outline", ""));
            ASSERT_TRUE(outline) << "outline";
        }
        for (const Color& brick : bricks) {
            // Without an outline the edge is 0, which is below any real ratio, so the body has to
            // pass by itself.
            const double body = contrast(*main, brick), edge = outline ? contrast(*outline, brick) : 0;
            // On bricks one of the two is enough: a body at 1.5:1 passes if its outline reaches
            // 3:1. Each blended brick colour is judged separately, so the body may carry some and
            // the outline others.
            EXPECT_TRUE(body >= MIN_CONTRAST || edge >= MIN_CONTRAST)
                << "on the bricks " << hex(brick) << ": " << hex(*main) << " " << body << ":1"
                << (outline ? ", outline " + hex(*outline) + " " + std::to_string(edge) + ":1" : ", no outline");
        }
        // Jumping, the square is seen against the sky: its body must stand out there too.
        for (const Color& sky : skies)
            EXPECT_GE(contrast(*main, sky), MIN_CONTRAST) << "against the background " << hex(sky);

        // The picture draws what the catalogue says: the body in mainColor, its outline round it.
        const std::string picture = item.value("picture", "");
        const std::string svg = svgText(picture);
        EXPECT_NE(svg.find("viewBox=\"0 0 100 100\""), std::string::npos) << "a square picture";
        const std::string body = elementById(svg, "body");
        ASSERT_FALSE(body.empty()) << picture << ": an element with id=\"body\"";
        // Both sides are optional colours and main is known to hold one, so a fill that is absent
        // or unreadable fails here too.
        EXPECT_EQ(Color::fromHex(attribute(body, "fill")), main) << picture;
        if (outline) {
            EXPECT_EQ(Color::fromHex(attribute(body, "stroke")), outline) << picture;
            // A missing width gives empty text, which atof turns into 0, so it fails like an
            // explicit zero.
            EXPECT_GT(std::atof(attribute(body, "stroke-width").c_str()), 0.0) << picture;
        }
        // Drawn, the middle of each edge is the outline (or the body, which then fills the picture).
        const Raster r(picture, 2.0f);
        ASSERT_GT(r.w(), 0) << picture;
        // The samples lie two texels in from each edge, clear of the antialiased rim. In a raster
        // 200 wide they are (2, 100), (197, 100), (100, 2) and (100, 197). The middle comes from
        // the width alone and serves for y too, since the picture is square.
        const int m = r.w() / 2, e = 2;
        for (auto [x, y] : {std::pair{e, m}, {r.w() - 1 - e, m}, {m, e}, {m, r.h() - 1 - e}})
            EXPECT_TRUE(near(r.at(x, y), outline ? *outline : *main, 8)) << picture << " at " << x << "," << y;
    }
}

TEST_F(LooksContentTest, AHelmetsTwoPiecesMakeUpTheHelmet) {
    // The picture covers the helmet template's intact shape: its aspect is the shape's.
    std::optional<Json> helmet = loadJsonFile(Assets::path("templates/square/Helmet.json"));
    ASSERT_TRUE(helmet);
    // The box starts inside out, so the first point sets all four sides. If the template has no
    // "Intact" child or it has no points, x0 stays above x1 and the assertion after the loop stops
    // the test before the division.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const Json& child : (*helmet)["children"])
        if (child.value("name", "") == "Intact")
            for (const Json& p : child["components"][0]["points"]) {
                x0 = std::min(x0, p[0].get<float>()), x1 = std::max(x1, p[0].get<float>());
                y0 = std::min(y0, p[1].get<float>()), y1 = std::max(y1, p[1].get<float>());
            }
    ASSERT_LT(x0, x1);
    const float aspect = (x1 - x0) / (y1 - y0);

    for (const Json& item : looks()["shields"]["items"]) {
        const std::string name = item.value("name", "");
        SCOPED_TRACE(name);
        float w = 0, h = 0;
        ASSERT_TRUE(SvgPicture::ownSize(svgText(item.value("picture", "")), w, h));
        // The allowed error is two per cent of the aspect itself, not a fixed amount.
        EXPECT_NEAR(w / h, aspect, aspect * 0.02f);
        // At a scale where a half is a whole number of texels, the halves are the intact picture's.
        const Raster whole(item.value("picture", ""), 2.0f), left(item.value("chunk1", ""), 2.0f),
            right(item.value("chunk2", ""), 2.0f);
        ASSERT_GT(whole.w(), 0);
        // The pixel loop depends on these sizes: it reads each texel of the whole from one piece
        // or the other, without checks of its own.
        ASSERT_EQ(left.w() + right.w(), whole.w());
        ASSERT_EQ(left.h(), whole.h());
        ASSERT_EQ(right.h(), whole.h());
        int differ = 0, opaque = 0;
        for (int y = 0; y < whole.h(); y++)
            for (int x = 0; x < whole.w(); x++) {
                const auto a = whole.at(x, y);
                // The right piece starts where the left one ends. With a whole 100 wide and a left
                // piece 50 wide, x = 60 is read from the right piece at x = 10.
                const auto b = x < left.w() ? left.at(x, y) : right.at(x - left.w(), y);
                bool same = true;
                // Alpha is compared along with the colours, so a gap or an overlap at the seam
                // counts as a difference. Up to 3 steps per channel are put down to rounding.
                for (int k = 0; k < 4; k++) same = same && std::abs(a[k] - b[k]) <= 3;
                differ += !same;
                opaque += a[3] == 255;
            }
        EXPECT_EQ(differ, 0);
        EXPECT_GT(opaque, whole.w() * whole.h() / 5) << "a helmet, not a speck";
        // Each piece holds something of the helmet.
        int leftOpaque = 0, rightOpaque = 0;
        for (int y = 0; y < whole.h(); y++)
            for (int x = 0; x < left.w(); x++) {
                leftOpaque += left.at(x, y)[3] == 255;
                rightOpaque += right.at(x, y)[3] == 255;
            }
        EXPECT_GT(leftOpaque, 0);
        EXPECT_GT(rightOpaque, 0);
    }
}

}  // namespace
}  // namespace zv
