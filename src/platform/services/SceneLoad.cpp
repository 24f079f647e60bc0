/*
 * Lets progress only rise, so 0.3 after 0.5 stays 0.5, until finish sets 1.
 */
#include "platform/services/SceneLoad.h"

#include <algorithm>

namespace zv {

void SceneLoad::setProgress(float p) {
    if (!done_) progress_ = std::clamp(p, progress_, 1.0f);
}

void SceneLoad::finish(bool failed) {
    progress_ = 1;
    done_ = true;
    failed_ = failed;
}

}  // namespace zv
