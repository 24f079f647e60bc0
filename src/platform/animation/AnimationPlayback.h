#pragma once
// One clip playing on one object: the engine under Animator and Animation. It finds the curves' targets
// when the clip starts (and again only while one is missing or removed), applies the pose, and fires the
// clip's events as playback passes them. The steady state allocates nothing.
//
// Events fire exactly once each time playback passes their time, also across loops and when one step
// jumps over several (all of them, in order); an event at 0 fires on the first advance after start.
// Each event calls the named operation on every component of the animated object. An operation may
// start another clip, stop this one or remove the object: the rest of that step is then dropped.
// A clip that does not loop applies its final pose once and then leaves its targets alone.

#include "platform/animation/AnimationClip.h"
#include "platform/scene/Handle.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zv {

class GameObject;
class Tintable;

class AnimationPlayback {
public:
    struct Step {
        // The clip ended, or with stopAtLoopEnd a loop of it did, during this advance.
        bool reachedEnd = false;
        // Seconds of the advance left past that end.
        double leftover = 0;
    };

    // Starts clip from its beginning on root and applies the pose at 0 (no events yet). loop overrides
    // the clip's own flag. A null clip plays as an empty one.
    void start(std::shared_ptr<const AnimationClip> clip, GameObject& root, bool loop);
    void start(std::shared_ptr<const AnimationClip> clip, GameObject& root) {
        bool loop = clip && clip->loop();
        start(std::move(clip), root, loop);
    }
    // Forgets the clip; the pose stays as it is.
    void stop();

    // Moves playback on by dt seconds (negative counts as 0): fires the events passed, then applies the
    // pose. With stopAtLoopEnd a looping clip stops at the end of its current loop.
    Step advance(double dt, bool stopAtLoopEnd = false);

    bool hasClip() const { return clip_ != nullptr; }
    const AnimationClip* clip() const { return clip_.get(); }
    bool loop() const { return loop_; }
    // Seconds since start, not wrapped by loops, and still counting after a clip's end.
    double time() const { return time_; }
    // True once a clip that does not loop has reached its end (and before any clip was started).
    bool finished() const { return finished_; }

private:
    struct Binding {
        ObjectHandle target;
        std::vector<Tintable*> tintables;  // the target's components; they live as long as it does
    };

    GameObject* resolve(size_t curve, GameObject& root);
    // False when setting a target's active flag replaced or stopped this playback.
    bool applyPose(GameObject& root, float localTime);
    // Fires the events with local times in (from, to], or [from, to] when inclusive. False when an
    // operation replaced or stopped this playback, or removed the object.
    bool fireEvents(double from, double to, bool inclusive);

    std::shared_ptr<const AnimationClip> clip_;
    ObjectHandle root_;
    std::vector<Binding> bindings_;
    double time_ = 0;
    double local_ = 0;  // seconds into the current loop
    bool loop_ = false;
    bool fresh_ = false;  // at the start of a loop whose events at local_ are still due
    bool finished_ = true;
    uint64_t serial_ = 0;  // bumped by start and stop, so that an event that calls them is noticed
};

}  // namespace zv
