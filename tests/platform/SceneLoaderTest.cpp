// The scene loader on a content folder of its own: what a scene file lists is loaded in the background
// and handed over a few results a frame (headless), what cannot be loaded is logged and left out, and
// what is in place is not loaded again.

#include "platform/SceneLoader.h"

#include "platform/audio/AudioClipLibrary.h"
#include "platform/core/Assets.h"
#include "platform/render/RenderTarget.h"
#include "platform/scene/FieldReader.h"

#include "support/HeadlessGame.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zv {
namespace {

// Points the asset root at a temporary content folder and drives the loader by hand, with
// deliver() standing where a frame would. Each test asks for a scene with loadAsync() or
// loadNow(), lets finish() deliver the results, then looks at the load's state, the clip library
// or render target, and the log. The asset root and the clip library are shared by the whole
// process, so TearDown() puts the root back and empties the library for the next test.
class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        for (const char* d : {"scenes", "sounds", "templates"}) fs::create_directories(dir.file(d));
        // Has to come before setRoot(), while Assets::path() still resolves to the real content.
        // The copy has a name of its own, so finding that clip later means the loader put it
        // there.
        fs::copy_file(Assets::path("sounds/jump.wav"), dir.file("sounds/loader_test_tone.wav"));
        // Cut off after the colon, so parsing fails on a file that does exist, unlike the missing
        // sound and picture below.
        std::ofstream(dir.file("templates/Broken.json")) << "{ \"name\": ";
        std::ofstream(dir.file("scenes/listed.json")) << R"({
            "preload": { "sounds": ["sounds/loader_test_tone.wav", "sounds/missing.wav"],
                         "pictures": ["textures/none.png"], "templates": ["templates/"] },
            "objects": [] })";
        // Saved before the root is changed, since TearDown() has no other way to get it back.
        realRoot = Assets::root();
        Assets::setRoot(dir.path());
    }
    void TearDown() override {
        Assets::setRoot(realRoot);
        AudioClipLibrary::clear();
    }
    // Delivers until the load is done, at most frames times; the frames it took.
    int finish(SceneLoader& loader, const SceneLoad& load, int frames = 20) {
        int n = 0;
        // The limit makes a load that never completes fail the caller's isDone() check instead of
        // hanging the test.
        while (!load.isDone() && n < frames) {
            loader.deliver();
            n++;
        }
        return n;
    }

    test::TempDir dir;
    std::string realRoot;
};

TEST_F(SceneLoaderTest, WhatCannotBeLoadedIsLoggedAndTheLoadStillCompletes) {
    test::LogCapture log;
    // The error count runs on across tests, so only its growth is compared.
    int errors = Content::errorCount();
    SceneLoader loader(true, {});
    auto load = loader.loadAsync("listed");
    ASSERT_NE(load, nullptr);
    EXPECT_FALSE(load->isDone());
    finish(loader, *load);
    EXPECT_TRUE(load->isDone());
    // Missing assets do not make the load fail; a scene file that cannot be read does, as the next
    // test shows.
    EXPECT_FALSE(load->failed());
    EXPECT_EQ(load->progress(), 1.0f);

    EXPECT_EQ(log.count("sounds/missing.wav': no such file"), 1);
    EXPECT_EQ(log.count("textures/none.png': no such file"), 1);
    EXPECT_EQ(log.count("Broken.json: not valid JSON"), 1);
    // One each for the missing sound, the missing picture and the broken template.
    EXPECT_EQ(Content::errorCount() - errors, 3);
    EXPECT_NE(AudioClipLibrary::get("loader_test_tone"), nullptr) << "what could be loaded was";

    auto to = loader.takeSwitch();
    ASSERT_TRUE(to);
    EXPECT_EQ(to->sceneName, "listed");
    ASSERT_NE(to->document, nullptr);
    EXPECT_TRUE(to->document->contains("objects")) << "the switch builds from the file as read";
    EXPECT_FALSE(loader.takeSwitch()) << "once";
}

TEST_F(SceneLoaderTest, ASceneWhoseFileCannotBeReadFailsAndAsksForNoSwitch) {
    test::LogCapture log;
    SceneLoader loader(true, {});
    auto load = loader.loadAsync("nowhere");
    finish(loader, *load);
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(load->failed());
    EXPECT_FALSE(loader.takeSwitch());
    EXPECT_EQ(log.count("nowhere.json: cannot be read"), 1);
}

TEST_F(SceneLoaderTest, WhatIsInPlaceIsNotLoadedAgain) {
    SceneLoader loader(true, {});
    EXPECT_NE(loader.loadNow("listed"), nullptr) << "the file read for the first build";
    auto clip = AudioClipLibrary::get("loader_test_tone");
    ASSERT_NE(clip, nullptr);

    // Starts after the first load, whose missing files were logged already, so the count of 0
    // below covers only the two later loads.
    test::LogCapture log;
    EXPECT_EQ(loader.loadNow("listed"), nullptr) << "a reload reads nothing";
    auto load = loader.loadAsync("listed");
    // A single deliver() is enough; a second one would mean that other results were waiting as
    // well.
    EXPECT_EQ(finish(loader, *load), 1) << "only the scene file itself is left to read";
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(AudioClipLibrary::get("loader_test_tone"), clip) << "the same clip, not loaded again";
    EXPECT_EQ(log.count("no such file"), 0) << "problems are said once";
}

TEST_F(SceneLoaderTest, SvgPicturesAreRasterisedInTheBackgroundForTheTargetsSize) {
    std::filesystem::create_directories(dir.file("pictures"));
    std::ofstream(dir.file("pictures/mark.svg"))
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="30" height="10"><rect width="30" height="10"/></svg>)";
    std::ofstream(dir.file("pictures/bad.svg")) << "<svg";
    std::ofstream(dir.file("scenes/drawn.json"))
        << R"({ "preload": { "pictures": ["pictures/"] }, "objects": [] })";
    // Declared before the loader, which is handed its raw pointer, so it is destroyed after the
    // loader.
    auto target = RenderTarget::offscreen(1080, 1920);
    ASSERT_TRUE(target);
    test::LogCapture log;
    SceneLoader loader(true, {target.get()});
    auto load = loader.loadAsync("drawn");
    finish(loader, *load);
    // Fatal, because the source file is removed below and the worker must have finished with it by
    // then.
    ASSERT_TRUE(load->isDone());
    EXPECT_EQ(log.count("pictures/bad.svg: picture cannot be read"), 1);
    std::filesystem::remove(dir.file("pictures/mark.svg"));  // what is drawn now is what the worker made
    const Texture* t = target->image("pictures/mark.svg");
    ASSERT_NE(t, nullptr);
    // The drawing is 30 wide and the scale is 2, so 30 * 2 = 60.
    EXPECT_EQ(t->width, 60) << "twice its own size on an output 1920 high";
    EXPECT_EQ(t->svgScale, 2.0f);
}

}  // namespace
}  // namespace zv
