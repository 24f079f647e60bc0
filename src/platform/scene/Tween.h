#pragma once
// A tween: one value of an object (position, scale, rotation, alpha, or any float through a setter)
// carried to a target over time along an easing curve. The value is a handle into the active
// TweenManager; copies name the same tween, and a stale one is harmless.
//
//   Tween::move(coin, {0, 4}, 0.4f, Ease::outQuad).delay(0.1f).onComplete([this] { collect(); });
//
// Every tween is tied to an object: when that object is removed the tween ends without its callback.
// The start value is taken when the delay is over, so tweens queued one after another chain naturally.

#include "platform/core/Easing.h"
#include "platform/scene/Handle.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <functional>

namespace zv {

class Tween {
public:
    // An empty tween (not running).
    Tween() = default;

    // The object's world position; the Vec2 form keeps its depth.
    static Tween move(ObjectHandle object, Vec3 to, float seconds, Ease ease = Ease::outQuad);
    static Tween move(ObjectHandle object, Vec2 to, float seconds, Ease ease = Ease::outQuad);
    // The object's position relative to its parent.
    static Tween moveLocal(ObjectHandle object, Vec3 to, float seconds, Ease ease = Ease::outQuad);
    static Tween scale(ObjectHandle object, Vec2 to, float seconds, Ease ease = Ease::outQuad);
    // The object's local rotation in degrees, taken literally (from 350 to 10 turns back 340 degrees).
    static Tween rotate(ObjectHandle object, float toDegrees, float seconds, Ease ease = Ease::outQuad);
    // The alpha of every Tintable component of the object and its children (inactive ones too), each from
    // its own alpha to toAlpha.
    static Tween fade(ObjectHandle object, float toAlpha, float seconds, Ease ease = Ease::outQuad);
    // Any float: setter gets the value every frame, ending on exactly to. owner bounds its life (a UI
    // group's opacity: the group's object).
    static Tween value(ObjectHandle owner, float from, float to, float seconds, std::function<void(float)> setter,
                       Ease ease = Ease::outQuad);

    // Waits this many seconds of game time before starting. Call it right after creating the tween.
    Tween& delay(float seconds);
    // Runs fn once, from TweenManager::update, when the tween reaches its target; never when it is
    // cancelled or its object is removed.
    Tween& onComplete(std::function<void()> fn);

    // True until it completes, is cancelled, or its object is removed.
    bool isRunning() const;
    // Stops it where it is, without its callback. Harmless when it already ended.
    void cancel() const;

private:
    friend class TweenManager;
    Tween(uint32_t index, uint64_t serial) : index_(index), serial_(serial) {}

    uint32_t index_ = 0;
    uint64_t serial_ = 0;  // unique per tween for the program's life; 0 names none
};

}  // namespace zv
