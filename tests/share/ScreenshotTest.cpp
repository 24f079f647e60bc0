// The picture of the moment of death and its share on the desktop, in headless runs of the real game
// scene: when the capture is taken, the band cut from it, the files it becomes, and what the player is
// told.

#include "support/GameSceneFixture.h"
#include "support/LogCapture.h"

#include "analytics/AnalyticsManager.h"
#include "platform/core/DateTime.h"
#include "platform/core/Json.h"
#include "platform/core/ScreenJournal.h"
#include "platform/core/Time.h"
#include "platform/services/App.h"
#include "run/RunContext.h"
#include "scoring/GameStats.h"
#include "scoring/ScoreModel.h"
#include "share/PicturesFolder.h"
#include "share/Screenshot.h"
#include "share/ShareNotice.h"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zv {
namespace {

namespace fs = std::filesystem;

// Stands between the game and the engine's captures: when each was asked for, and the capture itself.
class WatchedCaptures : public FrameCapturing {
public:
    WatchedCaptures() : engine_(App::services().find<FrameCapturing>()) { App::services().add<FrameCapturing>(*this); }
    ~WatchedCaptures() override {
        App::services().remove<FrameCapturing>(*this);
        if (engine_) App::services().add<FrameCapturing>(*engine_);
    }
    std::shared_ptr<const FrameCapture> capture(CaptureContent content) override {
        frames.push_back(Time::frameCount());
        last = engine_->capture(content);
        return last;
    }
    std::vector<int64_t> frames;
    std::shared_ptr<const FrameCapture> last;

private:
    FrameCapturing* engine_;
};

std::pair<int, int> pngSize(const std::string& path) {
    SDL_Surface* img = IMG_Load(path.c_str());
    if (!img) return {0, 0};
    std::pair<int, int> size{img->w, img->h};
    SDL_FreeSurface(img);
    return size;
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int eventsNamed(const std::string& folder, const std::string& name) {
    std::ifstream in(folder + "/analytics.jsonl");
    int n = 0;
    for (std::string line; std::getline(in, line);) n += Json::parse(line, nullptr, false).value("name", "") == name;
    return n;
}

class ShareTest : public test::GameSceneFixture {
protected:
    void SetUp() override {
        DateTime::setNowOverride(DateTime::fromCivil(2026, 12, 24, 15, 30, 0));
        PicturesFolder::setOverride(pictures.path());
        analytics = std::make_unique<AnalyticsManager>(journal.path());
        GameSceneFixture::SetUp();
        if (!game || !game->ok()) return;
        shot = findService<Screenshot>();
        ASSERT_NE(shot, nullptr);
        ASSERT_NE(shot->notice.get(), nullptr);
    }
    void TearDown() override {
        GameSceneFixture::TearDown();
        analytics.reset();
        PicturesFolder::setOverride("");
        DateTime::setNowOverride(std::nullopt);
    }
    // Dies by a fall and waits until the capture is in.
    void die() {
        startRun();
        climb(2);
        fallIntoAGap();
        ASSERT_TRUE(gc->isGameOver());
        for (int k = 0; k < 10 && shot->isCapturing(); k++) game->step(1);
        ASSERT_FALSE(shot->isCapturing());
    }
    void waitForShares() {
        for (int k = 0; k < 10 && shot->isBusy(); k++) game->step(1);
        ASSERT_FALSE(shot->isBusy());
    }
    std::string sharedName(int32_t score, const std::string& suffix = "") const {
        return pictures.path() + "/Zorvane/zorvane-2026-12-24-1530-score-" + std::to_string(score) + suffix + ".png";
    }

    test::TempDir pictures;
    test::TempDir journal;
    std::unique_ptr<AnalyticsManager> analytics;
    Screenshot* shot = nullptr;
};

struct BandCase {
    int width, height;     // the run's --size
    int bandW, bandH;      // the picture
    int bandY;             // where it starts in the playfield
};

class ShareBandTest : public ShareTest, public ::testing::WithParamInterface<BandCase> {
protected:
    ShareBandTest() {
        configure = [](EngineConfig& c) {
            c.width = GetParam().width;
            c.height = GetParam().height;
        };
    }
};

// The band is 4:3 of the playfield's width across its middle, in any window: a landscape one gives the
// 9:16 playfield's band, not one as wide as the window (which would not fit in it).
TEST_P(ShareBandTest, TheShownPictureIsTheMiddleBandOfThePlayfieldAtDeath) {
    const BandCase& c = GetParam();
    WatchedCaptures captures;
    die();
    ASSERT_EQ(captures.frames.size(), 1u);
    ASSERT_TRUE(captures.last && captures.last->isDone() && !captures.last->failed());
    const Picture& whole = captures.last->picture();

    ASSERT_TRUE(shot->show());
    waitForShares();
    EXPECT_EQ(pngSize(Screenshot::highscoreFile()), std::make_pair(c.bandW, c.bandH));
    const Picture& band = shot->picture();
    ASSERT_EQ(band.width(), c.bandW);
    ASSERT_EQ(band.height(), c.bandH);
    for (int x = 0; x < band.width(); x += 7) {
        ASSERT_EQ(band.pixel(x, 0), whole.pixel(x, c.bandY)) << x;
        ASSERT_EQ(band.pixel(x, band.height() - 1), whole.pixel(x, c.bandY + c.bandH - 1)) << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShareBandTest,
                         ::testing::Values(BandCase{1080, 1920, 1080, 810, 555},
                                           // The playfield is 1080x1920 between bars: y 765 of the window.
                                           BandCase{1080, 2340, 1080, 810, 555},
                                           // 9:16 of 1080 high is 608 wide.
                                           BandCase{1920, 1080, 608, 456, 312}));

class CaptureMomentTest : public ShareTest, public ::testing::WithParamInterface<bool> {};

// A fall is captured 0.02 s on, the square seen dropping; an explosion in the frame before it, the
// square still whole.
TEST_P(CaptureMomentTest, AFallIsCapturedAMomentLaterAnExplosionJustBefore) {
    const bool fall = GetParam();
    WatchedCaptures captures;
    int64_t diedAt = -1;
    gc->events().died.subscribe(game->scene().createObject("Witness")->handle(),
                                [&diedAt](const std::string&) { diedAt = Time::frameCount(); });
    startRun();
    climb(2);
    if (fall) {
        fallIntoAGap();
    } else {
        GameStats::setDeathCause(GameStats::DEATH_CAUSE_SPIKE);
        findService<RunContext>()->explodeSquare();
    }
    game->step(5);
    ASSERT_GE(diedAt, 0);
    // Frames of 1/60 s: 0.02 s have passed two frames on.
    EXPECT_EQ(captures.frames, std::vector<int64_t>{diedAt + (fall ? 2 : -1)});
    ASSERT_FALSE(shot->isCapturing());
    EXPECT_TRUE(shot->show());
}

INSTANTIATE_TEST_SUITE_P(Deaths, CaptureMomentTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Fall" : "Explosion"; });

TEST_F(ShareTest, ANewCaptureReplacesOneStillWaiting) {
    WatchedCaptures captures;
    startRun();
    shot->capture(0.5f);
    game->step(3);
    EXPECT_TRUE(shot->isCapturing());
    const int64_t second = Time::frameCount();
    shot->capture(0);
    game->step(60);
    EXPECT_EQ(captures.frames, std::vector<int64_t>{second}) << "the first never asked the engine";
    EXPECT_FALSE(shot->isCapturing());
    EXPECT_TRUE(shot->show());
}

// Two shares of the same minute and score: two files, the first left as it was; the text on the
// clipboard, the folder opened, the notice saying where, analytics told each time.
TEST_F(ShareTest, ASharedPictureLandsInThePicturesFolderByDateAndScoreAndNeverOverAnother) {
    die();
    const int32_t score = findService<ScoreModel>()->getScore();
    test::LogCapture log;
    ASSERT_TRUE(shot->shareScore());
    waitForShares();
    ASSERT_TRUE(fs::exists(sharedName(score)));
    const std::string first = bytesOf(sharedName(score));
    EXPECT_EQ(first, bytesOf(Screenshot::highscoreFile()));
    EXPECT_EQ(pngSize(sharedName(score)), std::make_pair(540, 405));
    EXPECT_TRUE(log.has("clipboard: I scored " + std::to_string(score) + " in Zorvane!"));
    EXPECT_TRUE(log.has("https://zorvane.example")) << "the web address, and no store: the scene names none";
    EXPECT_FALSE(log.has("Google Play"));
    EXPECT_TRUE(log.has("open file://" + pictures.path() + "/Zorvane"));

    ShareNotice* notice = shot->notice.get();
    EXPECT_TRUE(notice->isShown());
    EXPECT_NE(notice->message().find(sharedName(score)), std::string::npos) << notice->message();
    EXPECT_NE(notice->message().find("clipboard"), std::string::npos) << notice->message();
    EXPECT_TRUE(ScreenJournal::isShown("notice"));
    game->step(1);
    const Json report = game->engine().buildReport();
    bool listed = false;
    for (const Json& e : report["ui"])
        listed = listed || (e["name"] == "share_notice" && e["screen"] == "notice" && e["text"] == notice->message());
    EXPECT_TRUE(listed) << report["ui"].dump();

    ASSERT_TRUE(shot->shareScore());
    waitForShares();
    EXPECT_TRUE(fs::exists(sharedName(score, "-2")));
    EXPECT_EQ(bytesOf(sharedName(score)), first);
    EXPECT_NE(notice->message().find(sharedName(score, "-2")), std::string::npos) << notice->message();
    EXPECT_EQ(eventsNamed(journal.path(), "share_score"), 2);
}

// The level-up pop-up's share: the whole frame, interface and all, into its own file and the pictures
// folder, and the pop-up told when it is over.
TEST_F(ShareTest, TheLevelUpShareIsTheWholeFrameAndTellsTheAskerWhenItIsOver) {
    test::LogCapture log;
    int done = 0;
    shot->shareLevelUp([&done] { done++; });
    EXPECT_TRUE(shot->isBusy());
    game->step(1);
    waitForShares();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(pngSize(Screenshot::levelUpFile()), std::make_pair(540, 960));
    const std::string shared = pictures.path() + "/Zorvane/zorvane-2026-12-24-1530-level-up.png";
    EXPECT_EQ(bytesOf(shared), bytesOf(Screenshot::levelUpFile()));
    EXPECT_TRUE(log.has("clipboard: Level Up in #Zorvane!"));
    EXPECT_EQ(eventsNamed(journal.path(), "share_score"), 0) << "only the score's share is counted";
}

// A pictures folder that cannot be made: one log line, the notice says why, the rest as it was.
TEST_F(ShareTest, AShareThatCannotBeWrittenIsOneLogLineAndTheNoticeTellsIt) {
    const std::string blocker = pictures.file("not-a-folder");
    std::ofstream(blocker) << "a file where the folder should be";
    PicturesFolder::setOverride(blocker);
    die();
    test::LogCapture log;
    ASSERT_TRUE(shot->shareScore());
    waitForShares();
    const std::vector<std::string> warnings = log.texts(Log::Level::Warn);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("share: cannot make the folder " + blocker + "/Zorvane"), std::string::npos) << warnings[0];
    ShareNotice* notice = shot->notice.get();
    EXPECT_TRUE(notice->isShown());
    EXPECT_NE(notice->message().find("could not be shared"), std::string::npos) << notice->message();
    EXPECT_FALSE(log.has("clipboard"));
    EXPECT_EQ(eventsNamed(journal.path(), "share_score"), 0);
    EXPECT_TRUE(gc->isGameOver()) << "the game goes on as it was";
}

}  // namespace
}  // namespace zv
