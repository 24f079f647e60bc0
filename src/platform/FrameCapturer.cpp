/*
 * Queues frame captures as weak references and hands one picture to those of its kind that still
 * have a holder. A capture stays queued from capture() until a finish() finds it done or without a
 * holder.
 */
#include "platform/FrameCapturer.h"

#include "platform/core/Log.h"
#include "platform/services/App.h"

#include <algorithm>

namespace zv {

FrameCapturer::FrameCapturer() { App::services().add<FrameCapturing>(*this); }

FrameCapturer::~FrameCapturer() { App::services().remove<FrameCapturing>(*this); }

std::shared_ptr<const FrameCapture> FrameCapturer::capture(CaptureContent content) {
    auto c = std::make_shared<FrameCapture>(content);
    waiting_.push_back(c);
    return c;
}

bool FrameCapturer::wants(CaptureContent content) const {
    return std::any_of(waiting_.begin(), waiting_.end(), [content](const std::weak_ptr<FrameCapture>& w) {
        auto c = w.lock();
        return c && c->content() == content;
    });
}

void FrameCapturer::finish(CaptureContent content, const Picture& picture) {
    if (picture.empty() && wants(content)) Log::warn("capture: the frame could not be drawn for its picture");
    for (auto& w : waiting_)
        if (auto c = w.lock(); c && c->content() == content) c->finish(picture);
    // Captures of another kind that are still held stay queued for their own finish().
    std::erase_if(waiting_, [](const std::weak_ptr<FrameCapture>& w) {
        auto c = w.lock();
        return !c || c->isDone();
    });
}

}  // namespace zv
