#include "share/Screenshot.h"

#include "analytics/AnalyticsManager.h"
#include "platform/core/DateTime.h"
#include "platform/core/Localisation.h"
#include "platform/core/Log.h"
#include "platform/core/OutputFile.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/App.h"
#include "run/AttractMode.h"
#include "run/RunContext.h"
#include "scoring/GameStats.h"
#include "scoring/ScoreModel.h"
#include "share/DesktopShare.h"
#include "share/PicturesFolder.h"
#include "share/ShareNotice.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <future>
#include <string_view>

namespace zv {

ZV_REGISTER_COMPONENT(Screenshot)

namespace {
// A path (or a line naming one) as the player reads it: their home folder as "~".
std::string shownPath(std::string text) {
    const char* home = std::getenv("HOME");
    // With an empty HOME the prefix would be a bare "/", and each slash of the text would become
    // "~/".
    if (!home || !*home || std::string_view(home) == "/") return text;
    const std::string from = std::string(home) + "/";
    // The slash in the prefix keeps /home/u2 apart from /home/u, and the search goes on behind the
    // "~/" just put in. With HOME /home/u, "cannot write /home/u/a.png" reads "cannot write
    // ~/a.png".
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 2))
        text.replace(at, from.size(), "~/");
    return text;
}
}  // namespace

void Screenshot::load(FieldReader& r) {
    r.readAtLeast("fallCaptureDelay", fallCaptureDelay, 0.0f);
    r.read("storeName", storeName);
    r.read("webAddress", webAddress);
    r.read("picturesSubfolder", picturesSubfolder);
    r.readComponent("notice", notice);
}

void Screenshot::awake() { gameObject().scene().addService(*this); }

void Screenshot::start() {
    RunContext* run = findService<RunContext>();
    if (!run) return;
    // An explosion is captured in the frame before it, while the square is still whole; the death that
    // follows it takes no second picture.
    // A square that fell and then bursts in the lava keeps the picture of its fall: one picture a death.
    run->events().exploding.subscribe(handle(), [this] {
        if (dead_) return;
        capture(0.0f);
        explosionCaptured_ = true;
    });
    run->events().died.subscribe(handle(), [this](const std::string& cause) {
        if (cause == GameStats::DEATH_CAUSE_FALL) capture(fallCaptureDelay);
        else if (!explosionCaptured_) capture(0.0f);
        explosionCaptured_ = false;
        dead_ = true;
    });
    run->events().runStarted.subscribe(handle(), [this](GameModel::GameMode) { dead_ = false; });
    run->events().revived.subscribe(handle(), [this] { dead_ = false; });
}

// ---------------------------------------------------------------- the capture

void Screenshot::capture(float delay) {
    // The demonstration run behind the menu leaves no picture of its end in the data folder.
    if (AttractMode::active) return;
    captureSequence_.cancel();
    capture_.reset();
    showWhenCaptured_ = false;
    picture_ = {};
    captureSequence_ = startCoroutine(captureSequence(delay));
}

Task Screenshot::captureSequence(float delay) {
    if (delay > 0) co_await waitSeconds(delay);
    capture_ = App::captureFrame(CaptureContent::World);
    co_await waitUntil([this] { return capture_ && capture_->isDone(); });
    if (showWhenCaptured_) {
        showWhenCaptured_ = false;
        show();
    }
}

bool Screenshot::isCapturing() const { return captureSequence_.isRunning(); }

bool Screenshot::preparePicture() {
    if (!capture_ || !capture_->isDone() || capture_->failed()) return false;
    const Picture& shot = capture_->picture();
    // The band is 4:3 of the playfield's width; the capture is the playfield, so its width is that one.
    const int w = shot.width();
    // Both roundings go down: a capture of 333x592 gives a band of 249 rows (from 249.75) that
    // starts at row 171 (343 / 2).
    const int band = static_cast<int>(std::floor(0.75 * w));
    picture_ = shot.crop(0, (shot.height() - band) / 2, w, band);
    return !picture_.empty();
}

bool Screenshot::show() {
    if (isCapturing()) {
        showWhenCaptured_ = true;
        // True means that the request is noted, not that a picture exists yet.
        return true;
    }
    if (!preparePicture()) {
        Log::warn("share: no picture of the moment of death to show");
        return false;
    }
    // The folder stays empty, which makes write() stop after the data folder's file and
    // finishWrite() tell the player nothing.
    Job job;
    job.files.picture = picture_;
    job.files.dataFile = highscoreFile();
    startWrite(std::move(job));
    return true;
}

std::string Screenshot::highscoreFile() { return App::dataDir() + HIGHSCORE_FILE; }
std::string Screenshot::levelUpFile() { return App::dataDir() + LEVEL_UP_FILE; }

// ---------------------------------------------------------------- sharing

std::string Screenshot::shareText(const std::string& text) const {
    // Without an address the store is not named either. Text T, store S and address W give "T S:
    // W", or "T W" without a store.
    if (webAddress.empty()) return text;
    // On the desktop no store is named unless the settings name one.
    return storeName.empty() ? text + " " + webAddress : text + " " + storeName + ": " + webAddress;
}

Screenshot::Job Screenshot::shareJob(Picture picture, std::string dataFile, const std::string& what,
                                     std::string text) const {
    Job job;
    job.files.picture = std::move(picture);
    job.files.dataFile = std::move(dataFile);
    job.files.folder = PicturesFolder::resolve();
    if (!picturesSubfolder.empty()) job.files.folder += "/" + picturesSubfolder;
    // The name takes the time of the request, so a job that waits in the queue is still named by
    // when it was asked for.
    job.files.name = DesktopShare::pictureName(DateTime::now(), what);
    job.text = std::move(text);
    return job;
}

bool Screenshot::shareScore() {
    // Unlike show(), this does not wait for a capture under way: capture() has emptied picture_,
    // so the share fails with the notice.
    if (picture_.empty() && !preparePicture()) {
        Log::warn("share: no picture of the moment of death to share");
        tell(Localisation::get("SHARE_NO_PICTURE_TEXT"));
        return false;
    }
    ScoreModel* scores = findService<ScoreModel>();
    const std::string score = std::to_string(scores ? scores->getScore() : 0);
    Job job = shareJob(picture_, highscoreFile(), "score-" + score, shareText(Localisation::get("SHARE_TEXT", {score})));
    job.countsAsScoreShare = true;
    startWrite(std::move(job));
    return true;
}

void Screenshot::shareLevelUp(std::function<void()> done) {
    // Counted before the coroutine starts, so that isBusy() covers the wait for the frame as well
    // as the write.
    busy_++;
    startCoroutine(levelUpSequence(std::move(done)));
}

Task Screenshot::levelUpSequence(std::function<void()> done) {
    // Held in a local and not in capture_, so that a level-up share leaves the picture of the
    // moment of death alone. The wait below borrows it by raw pointer, which holds because shot
    // lives in the coroutine's frame.
    auto shot = App::captureFrame(CaptureContent::Everything);
    const FrameCapture* drawn = shot.get();
    co_await waitUntil([drawn] { return drawn->isDone(); });
    // Gives back the count of the capture. On success startWrite() takes its own below with no
    // wait between, so no other frame sees the share as idle.
    busy_--;
    if (shot->failed()) {
        Log::warn("share: the level-up screen could not be captured");
        tell(Localisation::get("SHARE_FAILED_TEXT", {"the screen could not be captured"}));
        if (done) done();
        co_return;
    }
    Job job = shareJob(shot->picture(), levelUpFile(), "level-up", shareText(Localisation::get("SHARE_LEVEL_UP_TEXT")));
    job.done = std::move(done);
    startWrite(std::move(job));
}

// ---------------------------------------------------------------- writing

void Screenshot::startWrite(Job job) {
    busy_++;
    waiting_.push_back(std::move(job));
}

void Screenshot::update() {
    // A headless run takes the result in the next update whatever the disk's speed, so that the notice
    // comes on the same frame every run.
    if (written_.valid() &&
        (App::isHeadless() || written_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)) {
        // get() blocks if the worker is not done, which is how a headless run waits. It also
        // leaves written_ invalid, so the next waiting job can start in this same update.
        Written w = written_.get();
        // The state is settled before finishWrite() runs the callback: one that asks isBusy() or
        // starts another share finds this write already over.
        Job job = std::move(writing_);
        writing_ = {};
        busy_--;
        finishWrite(job, w);
    }
    if (!written_.valid() && !waiting_.empty()) {
        writing_ = std::move(waiting_.front());
        waiting_.pop_front();
        // The worker owns what it writes (the picture moves to it): nothing it touches goes with the scene,
        // and a scene that goes meanwhile waits for it in the future's destructor. The rest of the job (the
        // asker's callback) stays on the main thread.
        const Files& job = writing_.files;
        // Only the picture is moved out. The strings are copied, since finishWrite() still reads
        // the folder from writing_.
        Files files{std::move(writing_.files.picture), job.dataFile, job.folder, job.name};
        // The async policy is needed: a deferred task would never report ready to the zero wait
        // above, and outside a headless run its result would never be taken.
        written_ = std::async(std::launch::async, [files = std::move(files)] { return write(files); });
    }
}

// Runs on the worker thread and touches only its argument. The data folder's file comes first, and
// if it fails no copy is tried; one encoding serves both files.
Screenshot::Written Screenshot::write(const Files& files) {
    Written w;
    std::string why;
    std::string png = files.picture.encodePng(why);
    if (png.empty()) {
        w.error = "cannot encode the picture: " + why;
        return w;
    }
    why = OutputFile::writeWhole(files.dataFile, png);
    if (!why.empty()) {
        w.error = "cannot write " + files.dataFile + ": " + why;
        return w;
    }
    if (files.folder.empty()) return w;
    DesktopShare::Saved saved = DesktopShare::savePicture(png, files.folder, files.name);
    w.picture = saved.picture;
    w.copyError = saved.error;
    return w;
}

void Screenshot::finishWrite(const Job& job, const Written& w) {
    const std::string& folder = job.files.folder;
    if (!w.error.empty()) {
        Log::warn("share: {}", w.error);
        // A failed write without a folder came from show(), not from a share, so it is only
        // logged.
        if (!folder.empty()) tell(Localisation::get("SHARE_FAILED_TEXT", {shownPath(w.error)}));
    } else if (!folder.empty() && !w.copyError.empty()) {
        Log::warn("share: {}", w.copyError);
        tell(Localisation::get("SHARE_FAILED_TEXT", {shownPath(w.copyError)}));
    } else if (!folder.empty()) {
        // A failed hand-over changes only the wording of the notice; the picture is saved, so the
        // share still counts.
        const bool copied = DesktopShare::handOver(folder, job.text);
        Log::info("share: the picture is in {}", w.picture);
        tell(Localisation::get(copied ? "SHARE_SAVED_TEXT" : "SHARE_SAVED_NOT_COPIED_TEXT", {shownPath(w.picture)}));
        if (job.countsAsScoreShare)
            if (auto* analytics = App::services().find<AnalyticsManager>()) analytics->handleShareScore();
    }
    // Runs after success and failure alike, so an asker that waits for it is not left hanging.
    if (job.done) job.done();
}

void Screenshot::tell(const std::string& message) {
    if (ShareNotice* n = notice.get()) n->show(message);
}

}  // namespace zv
