#pragma once
// A picture of a frame as the engine draws it (App::captureFrame), and who draws it.
//
// A capture asked for during a frame is drawn at the end of that frame, once everything of it has moved,
// and is done from then on: read it on the main thread, at the earliest in the next frame's passes. It is
// the playfield only (the 9:16 rectangle, without the bars a wider or taller window puts around it), at
// the size it is drawn on screen, or, headless, at the run's --size. Dropping the last handle before then
// cancels it: nothing is drawn for it.

#include "platform/render/Picture.h"

#include <memory>

namespace zv {

enum class CaptureContent {
    World,       // what the cameras see, without the interface (no HUD, no pop-up, no fade)
    Everything,  // the frame as the player sees it, interface included
};

class FrameCapture {
public:
    explicit FrameCapture(CaptureContent content) : content_(content) {}

    CaptureContent content() const { return content_; }
    // Drawn, or failed; it changes only at the end of a frame.
    bool isDone() const { return done_; }
    // Done without a picture (the drawing surface could not be made: logged).
    bool failed() const { return done_ && picture_.empty(); }
    // Empty until done, and when failed.
    const Picture& picture() const { return picture_; }

    // Engine side.
    void finish(Picture picture);

private:
    CaptureContent content_;
    bool done_ = false;
    Picture picture_;
};

// The engine's side of App::captureFrame, registered with App::services() while it runs.
class FrameCapturing {
public:
    virtual ~FrameCapturing() = default;
    // Takes a capture to draw at the end of the frame under way.
    virtual std::shared_ptr<const FrameCapture> capture(CaptureContent content) = 0;
};

}  // namespace zv
