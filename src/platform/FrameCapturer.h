#pragma once
// The engine's side of App::captureFrame: the captures asked for during a frame, waiting for the engine
// to draw them at its end. One drawing serves every capture of a kind waiting then; a capture whose
// handles have all gone is forgotten without being drawn.

#include "platform/services/FrameCapture.h"

#include <memory>
#include <vector>

namespace zv {

class FrameCapturer : public FrameCapturing {
public:
    // Registers itself with App::services() as the FrameCapturing until it goes.
    FrameCapturer();
    ~FrameCapturer() override;
    FrameCapturer(const FrameCapturer&) = delete;
    FrameCapturer& operator=(const FrameCapturer&) = delete;

    std::shared_ptr<const FrameCapture> capture(CaptureContent content) override;
    // Some capture of this kind still waits (and is still wanted).
    bool wants(CaptureContent content) const;
    // Finishes every waiting capture of this kind with picture (empty: they fail).
    void finish(CaptureContent content, const Picture& picture);

private:
    std::vector<std::weak_ptr<FrameCapture>> waiting_;
};

}  // namespace zv
