#pragma once
// Plays named clips on this object, one at a time, with a queue: the simple player for the square's
// "born" and "jump_left" moments and for screens.
//
// Template fields: "clips" (names for AnimationLibrary), "names" (optional, one per clip: the name it is
// played by, "idle" for the clip "square_idle"; else its own), "playAutomatically" (one of those names,
// played on enable), "speed" (default 1).
//
// Clearing enabled pauses the clip where it is; an object deactivated and activated again (a pooled one)
// plays "playAutomatically" again from its beginning.

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationPlayback.h"
#include "platform/scene/Component.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv {

class Animation : public Component {
    ZV_COMPONENT(Animation)

public:
    // The clip played whenever the object becomes active; empty for none.
    std::string playAutomatically;
    // Multiplies the clips' speed; negative counts as 0.
    float speed = 1.0f;

    void load(FieldReader& r) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Makes a clip of AnimationLibrary playable by name (by its own name when name is empty), replacing
    // any clip of that name.
    void addClip(const std::string& clip, const std::string& name = "");
    bool hasClip(std::string_view name) const;

    // Starts the clip now from its beginning, replacing the one playing and forgetting the queue.
    // False, after a warning, for a name not among the clips.
    bool play(std::string_view name);
    // Plays the clip once the current one ends (a looping one: at the end of its current loop); at
    // once when nothing plays. Several queue up in order.
    bool playQueued(std::string_view name);
    // Stops playing and forgets the queue; the pose stays as it is.
    void stop();
    // Moves the clip playing this many seconds on at once (its events fire), e.g. to start it part-way.
    void skip(float seconds);

    // A clip is playing (a clip that does not loop stops at its end).
    bool isPlaying() const;
    bool isPlaying(std::string_view name) const;
    // The clip playing, or empty.
    const std::string& currentClipName() const;

private:
    // The clip's index, or -1 after a warning (once per name).
    int find(std::string_view name);
    void begin(int clip);

    std::vector<std::pair<std::string, std::shared_ptr<const AnimationClip>>> clips_;
    std::deque<int> queue_;
    int current_ = -1;
    AnimationPlayback playback_;
    bool resetOnEnable_ = true;
    std::vector<std::string> warned_;
};

}  // namespace zv
