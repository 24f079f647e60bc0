#pragma once
// The picture of the moment of death, and sharing it (and the level-up screen). One per game scene,
// registered with it (findService<Screenshot>()): the results screen prepares the picture once per game
// over (show()) and its share button calls shareScore(); the level-up pop-up calls shareLevelUp().
//
// The capture is taken as the run dies (RunEvents::died): fallCaptureDelay after a fall, so that the
// square is seen dropping from its line, and at once on any other death; a newer one replaces one still
// under way. It is the world without the interface (App::captureFrame), at the playfield's size. The
// share picture is a 4:3 band across its middle, as wide as the playfield: on 1080x1920, 1080x810 from
// y 555. The band is cut from the 9:16 playfield, never from the window: in a landscape window a band as
// wide as the window would be taller than the window itself, and the playfield is what the player saw.
//
// The desktop has no share chooser: a share writes the picture into the data folder (HIGHSCORE_FILE,
// LEVEL_UP_FILE, replaced each time), copies it into the pictures folder (PicturesFolder.h) under
// picturesSubfolder, named by date and score and never over another file, puts the share text on the
// clipboard, opens that folder and says so in the notice (ShareNotice). A failure is one log line and
// one line of the notice; nothing else changes. The files are encoded and written off the main thread
// (a headless run waits for them in the next frame, so that its frames stay the same every run).

#include "platform/render/Picture.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/services/FrameCapture.h"

#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <string>

namespace zv {

class ShareNotice;

class Screenshot : public Component {
    ZV_COMPONENT(Screenshot)
public:
    static constexpr const char* HIGHSCORE_FILE = "zv_highscore.png";
    static constexpr const char* LEVEL_UP_FILE = "zv_levelUp.png";

    // Fields: fallCaptureDelay (seconds), storeName, webAddress (the share text's; empty: not named),
    // picturesSubfolder, notice (the object with the ShareNotice).
    void load(FieldReader& r) override;
    void awake() override;
    void start() override;
    // Takes a finished write back and starts the next one.
    void update() override;

    // Captures the world after delay seconds of game time (0: at the end of this frame), replacing the
    // last capture; one still waiting or not yet drawn is dropped for this one.
    void capture(float delay);
    // A capture is waiting or being drawn.
    bool isCapturing() const;
    // Prepares the share picture from the last capture and writes HIGHSCORE_FILE (a frame later); a
    // capture still under way is prepared as soon as it is in. False, logged, when there is none.
    bool show();
    // The share picture: the band of the last capture once show() or a share prepared it, else empty.
    const Picture& picture() const { return picture_; }

    // Shares the score picture (prepared first if show() has not): the data folder's file, the copy in
    // the pictures folder, the text on the clipboard, the folder opened, the notice, and analytics'
    // "share_score" once it is shared. It finishes a frame or more later; false when there is no
    // picture to share (the notice says so).
    bool shareScore();
    // Captures the whole frame now (interface included: the pop-up that asks) and shares it as
    // shareScore() does, with the level-up text, into LEVEL_UP_FILE; done runs at the end in every case.
    void shareLevelUp(std::function<void()> done = {});
    // A share or a file write is under way.
    bool isBusy() const { return busy_ > 0; }

    // The share text: text, then the store's name and the web address where the settings give them.
    std::string shareText(const std::string& text) const;
    // Where the files go: the data folder + HIGHSCORE_FILE / LEVEL_UP_FILE.
    static std::string highscoreFile();
    static std::string levelUpFile();

    float fallCaptureDelay = 0.02f;
    std::string storeName;
    std::string webAddress;
    std::string picturesSubfolder = "Zorvane";
    Ref<ShareNotice> notice;

private:
    // What the worker writes: the PNG into the data folder, and for a share a copy into the pictures folder.
    struct Files {
        Picture picture;
        std::string dataFile;
        std::string folder;  // empty: no share, the data folder's file only
        std::string name;
    };
    // A write, and what the main thread does once it is done.
    struct Job {
        Files files;
        std::string text;
        bool countsAsScoreShare = false;
        std::function<void()> done;
    };
    struct Written {
        std::string error;    // the data folder's file could not be written
        std::string picture;  // the copy in the pictures folder
        std::string copyError;
    };
    static Written write(const Files& files);

    Task captureSequence(float delay);
    Task levelUpSequence(std::function<void()> done);
    // The band of the capture into picture_; false when there is no capture to cut it from.
    bool preparePicture();
    void startWrite(Job job);
    void finishWrite(const Job& job, const Written& w);
    // The pictures folder and the name a share of what gets there.
    Job shareJob(Picture picture, std::string dataFile, const std::string& what, std::string text) const;
    void tell(const std::string& message);

    CoroutineHandle captureSequence_;
    std::shared_ptr<const FrameCapture> capture_;
    bool showWhenCaptured_ = false;
    bool explosionCaptured_ = false;
    bool dead_ = false;  // the run died: no other picture until it starts again or revives
    Picture picture_;
    int busy_ = 0;  // shares and writes under way, waiting ones included
    // One write at a time, in order: two would race on the same file of the data folder.
    std::deque<Job> waiting_;
    Job writing_;
    std::future<Written> written_;
};

}  // namespace zv
