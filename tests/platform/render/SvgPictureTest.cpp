// SVG pictures on the software renderer: drawn at the size the output wants (their own size on an
// output 960 pixels high), drawn anew when a preloaded one was made for another size, and a broken file
// is one log line and nothing drawn.

#include "platform/render/SvgPicture.h"

#include "platform/core/Assets.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderTarget.h"
#include "platform/scene/Scene.h"

#include "support/HeadlessGame.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>

namespace zv {
namespace {

// Red on its left half, blue on its right; 40 x 20 on an output 960 high.
constexpr const char* HALVES =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 100 50">)"
    R"(<rect width="50" height="50" fill="#FF0000"/><rect x="50" width="50" height="50" fill="#0000FF"/></svg>)";

class SvgPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.file("pictures"));
        std::ofstream(dir.file("pictures/halves.svg")) << HALVES;
        std::ofstream(dir.file("pictures/broken.svg")) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" )";
        std::ofstream(dir.file("pictures/empty.svg"));
        realRoot = Assets::root();
        Assets::setRoot(dir.path());
    }
    void TearDown() override { Assets::setRoot(realRoot); }

    // The output's colour at (x, y) as 0xRRGGBB.
    static uint32_t pixel(const RenderTarget& target, int x, int y) {
        Picture p = target.readPicture({x, y, 1, 1});
        return p.empty() ? 0xDEADBEEFu : p.data()[0] & 0xFFFFFFu;
    }

    // A 90 x 160 output, 10 pixels a unit, centred on the origin.
    static CameraView view() {
        CameraView v;
        v.halfHeight = 8;
        v.aspect = 90.0f / 160.0f;
        v.pixelWidth = 90;
        v.pixelHeight = 160;
        return v;
    }

    test::TempDir dir;
    std::string realRoot;
};

TEST_F(SvgPictureTest, APictureIsRasterisedForTheOutputsHeight) {
    struct Case {
        int height;
        int width, pictureHeight;
    };
    const Case cases[] = {
        {960, 40, 20},    // its own size
        {1920, 80, 40},   // a 1080x1920 screen: twice as sharp
        {640, 25, 13},    // 360x640: 0.625 of it, rounded up
        {100, 10, 5},     // no smaller than a quarter
        {8000, 160, 80},  // no larger than four times
    };
    for (const Case& c : cases) {
        auto target = RenderTarget::offscreen(c.height * 9 / 16, c.height);
        ASSERT_TRUE(target);
        const Texture* t = target->image("pictures/halves.svg");
        ASSERT_NE(t, nullptr) << c.height;
        EXPECT_EQ(t->width, c.width) << c.height;
        EXPECT_EQ(t->height, c.pictureHeight) << c.height;
        EXPECT_EQ(target->image("pictures/halves.svg"), t) << "cached";
    }
}

TEST_F(SvgPictureTest, TheSoftwareRendererDrawsItOnASprite) {
    test::LogCapture log;
    auto target = RenderTarget::offscreen(90, 160);
    ASSERT_TRUE(target);
    Scene scene;
    GameObject* o = scene.createObject("Picture");
    auto* sprite = o->addComponent<SpriteRenderer>();
    sprite->shape = SpriteRenderer::Shape::Image;
    sprite->image = "pictures/halves.svg";
    sprite->size = {8, 4};
    DrawList list;
    list.reset(view(), target.get());
    sprite->draw(list);
    list.sort();
    target->clear(Color{0, 0, 0, 1});
    target->draw(list, {0, 0, 90, 160});
    // 10 pixels a unit: the picture spans x 5..85 and y 60..100.
    EXPECT_EQ(pixel(*target, 20, 80), 0xFF0000u);
    EXPECT_EQ(pixel(*target, 70, 80), 0x0000FFu);
    EXPECT_EQ(pixel(*target, 45, 40), 0x000000u) << "nothing outside it";
    EXPECT_TRUE(log.texts(Log::Level::Error).empty());
}

TEST_F(SvgPictureTest, APicturePreloadedForAnotherSizeIsDrawnAnewForThisOne) {
    auto target = RenderTarget::offscreen(540, 960);
    ASSERT_TRUE(target);
    std::string error;
    // As the scene loader's worker makes it: for a window half as high.
    SDL_Surface* decoded = RenderTarget::decodeImage(HALVES, error, "pictures/halves.svg", 0.5f);
    ASSERT_NE(decoded, nullptr) << error;
    EXPECT_EQ(decoded->w, 20);
    ASSERT_TRUE(target->addImage("pictures/halves.svg", decoded, 0.5f));
    const Texture* t = target->image("pictures/halves.svg");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, 40);
    EXPECT_EQ(t->svgScale, 1.0f);
}

TEST_F(SvgPictureTest, ABrokenFileIsLoggedOnceAndDrawsNothing) {
    for (const char* path : {"pictures/broken.svg", "pictures/empty.svg", "pictures/missing.svg"}) {
        SCOPED_TRACE(path);
        test::LogCapture log;
        auto target = RenderTarget::offscreen(90, 160);
        ASSERT_TRUE(target);
        Scene scene;
        auto* sprite = scene.createObject("Picture")->addComponent<SpriteRenderer>();
        sprite->shape = SpriteRenderer::Shape::Image;
        sprite->image = path;
        sprite->size = {8, 4};
        DrawList list;
        for (int frame = 0; frame < 2; frame++) {
            list.reset(view(), target.get());
            sprite->draw(list);
            EXPECT_EQ(list.itemCount(), 0u);
        }
        EXPECT_EQ(log.texts(Log::Level::Error).size(), 1u);
        EXPECT_TRUE(log.has(Log::Level::Error, {path, "picture cannot be read"}));
    }
    std::string error;
    EXPECT_EQ(RenderTarget::decodeImage("<svg", error, "pictures/x.svg"), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(SvgPictureSizeTest, ItsOwnSizeComesFromTheRootElement) {
    struct Case {
        const char* svg;
        bool known;
        float width, height;
    };
    const Case cases[] = {
        {R"(<svg width="48" height="24" viewBox="0 0 100 50">)", true, 48, 24},
        {R"(<?xml version="1.0"?><!-- <svg width="1"> --><svg width='30px' height='10px'>)", true, 30, 10},
        {R"(<svg viewBox="0,0,270,105">)", true, 270, 105},
        {R"(<svg width="54" viewBox="0 0 270 105">)", true, 54, 21},
        {R"(<svg width="10mm" height="5mm" viewBox="0 0 40 20">)", true, 40, 20},
        {R"(<svg width="-4" height="nan">)", false, 0, 0},
        {R"(<svg width="3e38" viewBox="0 0 1 100">)", false, 0, 0},  // its height beyond a float
        {R"(<svgx width="4" height="4">)", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        float w = 0, h = 0;
        EXPECT_EQ(SvgPicture::ownSize(c.svg, w, h), c.known) << c.svg;
        if (!c.known) continue;
        EXPECT_FLOAT_EQ(w, c.width) << c.svg;
        EXPECT_FLOAT_EQ(h, c.height) << c.svg;
    }
}

TEST(SvgPictureSizeTest, AClaimedHugeSizeIsRasterisedWithinBounds) {
    std::string error;
    SDL_Surface* s = SvgPicture::rasterise(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100000" height="50000"><rect width="9" height="9"/></svg>)",
        4.0f, error);
    ASSERT_NE(s, nullptr) << error;
    EXPECT_LE(s->w, SvgPicture::MAX_SIDE);
    EXPECT_LE(s->h, SvgPicture::MAX_SIDE);
    SDL_FreeSurface(s);
}

}  // namespace
}  // namespace zv
