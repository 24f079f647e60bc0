#pragma once
// Runs the tweens. Whoever runs the main loop owns one and calls update(Time::deltaTime()) once a frame,
// after the scene's coroutinePass; Tween's functions use the active one.
//
// Callbacks and setters run from update and may start and cancel tweens freely: a tween started there
// first moves in the next update, and a cancelled one stops at once.

#include "platform/core/Easing.h"
#include "platform/scene/Handle.h"
#include "platform/core/Math.h"
#include "platform/scene/Tween.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace zv {

class Tintable;

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager tweens go to: the most recently constructed one still alive, or nullptr.
    static TweenManager* active();

    // Advances every tween by dt seconds of game time and runs the callbacks of those that complete.
    void update(float dt);
    size_t runningCount() const;
    // Ends the object's tweens without their callbacks.
    void cancelAll(ObjectHandle object);
    // Ends every tween without callbacks (for a new scene that is not a reload of this one).
    void clear();

private:
    friend class Tween;

    enum class Kind { Move, MoveLocal, Scale, Rotate, Fade, Value };
    struct Faded {
        ObjectHandle owner;  // the component's object, so that a removed child is skipped
        Tintable* tintable;
        float from;
    };
    struct Entry {
        uint64_t serial = 0;  // 0: a free slot
        bool dead = false;    // ended during update; freed when the update is over
        Kind kind = Kind::Value;
        ObjectHandle target;
        Ease ease = Ease::linear;
        float duration = 0;
        float delay = 0;
        double elapsed = 0;
        bool begun = false;
        uint64_t bornInUpdate = 0;
        Vec3 from, to;
        std::function<void(float)> setter;
        std::function<void()> onComplete;
        std::vector<Faded> faded;
    };

    Tween add(Kind kind, ObjectHandle target, float seconds, Ease ease);
    Entry* find(const Tween& t);
    const Entry* find(const Tween& t) const;
    void end(uint32_t index);
    void release(uint32_t index);
    void begin(Entry& e);
    void apply(Entry& e, float eased, bool done);

    // A deque, so that entries stay put while a callback adds more.
    std::deque<Entry> entries_;
    std::vector<uint32_t> free_;
    uint64_t updates_ = 0;
    bool updating_ = false;
    TweenManager* previousActive_ = nullptr;
};

}  // namespace zv
