/*
 * Plays named animation clips on a game object, one at a time, with a queue of clips to follow.
 * Clips are referred to by their index in clips_, both as the current one and in the queue, and
 * update moves the playback on each frame and starts the next queued clip when one ends.
 */
#include "platform/animation/Animation.h"

#include "platform/animation/AnimationLibrary.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace zv {

ZV_REGISTER_COMPONENT(Animation)

// The clips are taken here rather than in awake: components awoken before this one may already play them.
void Animation::load(FieldReader& r) {
    std::vector<std::string> clips, names;
    r.read("clips", clips);
    r.read("names", names);
    r.read("playAutomatically", playAutomatically);
    r.read("speed", speed);
    // With a wrong count no name can be matched to its clip for sure, so all are dropped and the
    // clips go by their own names.
    if (!names.empty() && names.size() != clips.size()) {
        r.error("names", "one name for each of the " + std::to_string(clips.size()) + " clips");
        names.clear();
    }
    for (size_t i = 0; i < clips.size(); i++) addClip(clips[i], names.empty() ? clips[i] : names[i]);
}

void Animation::awake() {
    // The name may be one given in "names", so it is only looked up as a clip when nothing is
    // listed under it.
    if (!playAutomatically.empty() && !hasClip(playAutomatically)) addClip(playAutomatically);
}

void Animation::onEnable() {
    if (!resetOnEnable_) return;
    resetOnEnable_ = false;
    if (!playAutomatically.empty()) play(playAutomatically);
}

// Still enabled here means the object was deactivated rather than the player paused.
void Animation::onDisable() { resetOnEnable_ = enabled(); }

void Animation::addClip(const std::string& clip, const std::string& name) {
    const std::string& as = name.empty() ? clip : name;
    for (auto& c : clips_)
        if (c.first == as) {
            // Replaced in place: indices held in current_ and queue_ stay valid.
            c.second = AnimationLibrary::clip(clip);
            return;
        }
    clips_.emplace_back(as, AnimationLibrary::clip(clip));
}

bool Animation::hasClip(std::string_view name) const {
    return std::any_of(clips_.begin(), clips_.end(), [&](auto& c) { return c.first == name; });
}

int Animation::find(std::string_view name) {
    for (size_t i = 0; i < clips_.size(); i++)
        if (clips_[i].first == name) return static_cast<int>(i);
    // Warns once per name, so a call repeated every frame does not flood the log.
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        warned_.emplace_back(name);
        Log::warn("Animation on '{}' has no clip '{}' (add it to \"clips\"); not played", gameObject().name(), name);
    }
    return -1;
}

void Animation::begin(int clip) {
    current_ = clip;
    playback_.start(clips_[clip].second, gameObject());
}

bool Animation::play(std::string_view name) {
    int i = find(name);
    if (i < 0) return false;
    // Reached only for a known name; an unknown one leaves the current clip and the queue as they
    // were.
    queue_.clear();
    begin(i);
    return true;
}

bool Animation::playQueued(std::string_view name) {
    int i = find(name);
    if (i < 0) return false;
    if (isPlaying()) queue_.push_back(i);
    else begin(i);
    return true;
}

void Animation::stop() {
    queue_.clear();
    current_ = -1;
    playback_.stop();
}

void Animation::skip(float seconds) {
    // Seconds of the clip itself, not multiplied by speed as in update.
    if (isPlaying() && seconds > 0) playback_.advance(seconds, false);
}

void Animation::update() {
    if (!isPlaying()) return;
    // A negative speed counts as 0 and holds the clip still.
    double dt = static_cast<double>(Time::deltaTime()) * std::max(0.0f, speed);
    AnimationPlayback::Step step = playback_.advance(dt, !queue_.empty());
    if (!step.reachedEnd || queue_.empty()) return;
    int next = queue_.front();
    queue_.pop_front();
    begin(next);
    // The rest of the frame belongs to the queued clip, so that it keeps time with the one before.
    playback_.advance(step.leftover, !queue_.empty());
}

// current_ is tested first; the callers below index clips_ with it only after this holds.
bool Animation::isPlaying() const { return current_ >= 0 && playback_.hasClip() && !playback_.finished(); }

bool Animation::isPlaying(std::string_view name) const { return isPlaying() && clips_[current_].first == name; }

// The reference may point into clips_, so it should not be kept across addClip, which can move the
// entries.
const std::string& Animation::currentClipName() const {
    static const std::string none;
    return isPlaying() ? clips_[current_].first : none;
}

}  // namespace zv
