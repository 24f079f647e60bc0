/*
 * Completes a capture: stores its picture, then marks it done.
 */
#include "platform/services/FrameCapture.h"

#include <utility>

namespace zv {

void FrameCapture::finish(Picture picture) {
    picture_ = std::move(picture);
    done_ = true;
}

}  // namespace zv
