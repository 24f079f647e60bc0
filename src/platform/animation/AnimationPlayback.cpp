/*
 * Plays a clip in two phases per step: it moves the local time forward and fires the events
 * passed, then samples each curve at the new time and writes the values to the bound objects.
 * Until start has bound the curves to objects and set the first pose, advance does nothing. Both
 * phases can run game code that starts or stops this same playback, so they compare serial_ before
 * and after and report false, upon which advance returns an empty step.
 */
#include "platform/animation/AnimationPlayback.h"

#include "platform/scene/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/Tintable.h"

#include <algorithm>
#include <cmath>

namespace zv {

namespace {
// One step never runs more loops than this (a tiny clip at a high speed): the rest are skipped.
constexpr int MAX_LOOPS_PER_STEP = 1000;
}  // namespace

void AnimationPlayback::start(std::shared_ptr<const AnimationClip> clip, GameObject& root, bool loop) {
    serial_++;
    clip_ = clip ? std::move(clip) : std::make_shared<const AnimationClip>();
    root_ = root.handle();
    // A looping clip of zero length would leave advance no time to consume, and its loop would
    // never end, so such a clip plays once.
    loop_ = loop && clip_->duration() > 0;
    time_ = 0;
    local_ = 0;
    fresh_ = true;
    finished_ = false;
    bindings_.resize(clip_->curves().size());
    for (auto& b : bindings_) {
        b.target.reset();
        b.tintables.clear();
    }
    for (size_t i = 0; i < bindings_.size(); i++) resolve(i, root);
    applyPose(root, 0.0f);
}

void AnimationPlayback::stop() {
    serial_++;
    clip_.reset();
    root_.reset();
    finished_ = true;
}

GameObject* AnimationPlayback::resolve(size_t curve, GameObject& root) {
    const AnimationClip::Curve& c = clip_->curves()[curve];
    GameObject* target = c.path.empty() ? &root : root.find(c.path);
    Binding& b = bindings_[curve];
    // Cleared before the lookup result is used, so no pointers into a removed target stay behind
    // when the path finds nothing.
    b.tintables.clear();
    if (!target) {
        b.target.reset();
        if (clip_->firstMissingTarget(curve))
            Log::warn("{}: animation '{}' animates {} of '{}', which '{}' does not have", clip_->file(), clip_->name(),
                      AnimationClip::propertyName(c.property), c.path, root.name());
        return nullptr;
    }
    b.target = target->handle();
    if (c.property == AnimationClip::Property::Color || c.property == AnimationClip::Property::Alpha)
        for (auto& comp : target->components())
            if (auto* t = dynamic_cast<Tintable*>(comp.get())) b.tintables.push_back(t);
    return target;
}

bool AnimationPlayback::applyPose(GameObject& root, float localTime) {
    using P = AnimationClip::Property;
    uint64_t serial = serial_;
    const auto& curves = clip_->curves();
    for (size_t i = 0; i < curves.size(); i++) {
        Binding& b = bindings_[i];
        GameObject* t = b.target.get();
        // A missing target costs only its own curve, and the lookup is tried again on the next
        // pose.
        if (!t && !(t = resolve(i, root))) continue;
        float v[4];
        clip_->sample(i, localTime, v);
        Transform& tr = t->transform();
        switch (curves[i].property) {
            case P::Position: tr.setLocalPosition({v[0], v[1], tr.localPosition().z}); break;
            case P::PositionX: {
                Vec3 p = tr.localPosition();
                p.x = v[0];
                tr.setLocalPosition(p);
                break;
            }
            case P::PositionY: {
                Vec3 p = tr.localPosition();
                p.y = v[0];
                tr.setLocalPosition(p);
                break;
            }
            case P::Rotation: tr.setLocalRotation(v[0]); break;
            case P::Scale: tr.setLocalScale({v[0], v[1]}); break;
            case P::ScaleX: tr.setLocalScale({v[0], tr.localScale().y}); break;
            case P::ScaleY: tr.setLocalScale({tr.localScale().x, v[0]}); break;
            case P::Color:
                for (Tintable* tint : b.tintables) tint->setColor({v[0], v[1], v[2], v[3]});
                break;
            case P::Alpha:
                for (Tintable* tint : b.tintables) tint->setAlpha(v[0]);
                break;
            case P::Active:
                // Activation runs onEnable/onDisable, which may restart or stop this very playback.
                if (t->activeSelf() != (v[0] >= 0.5f)) {
                    t->setActive(v[0] >= 0.5f);
                    // After a start or stop the curves reference may point into a released clip,
                    // so the loop must not go on.
                    if (serial_ != serial) return false;
                }
                break;
        }
    }
    return true;
}

// The break relies on the events being in time order. Stepping from 0.5 to 1.0 skips an event at
// 0.5, which the step that ended there has fired, and fires one at 1.0; inclusive lets in an event
// at the very start of a loop.
bool AnimationPlayback::fireEvents(double from, double to, bool inclusive) {
    const auto& events = clip_->events();
    if (events.empty()) return true;
    uint64_t serial = serial_;
    for (size_t i = 0; i < events.size(); i++) {
        const AnimationClip::Event& e = events[i];
        if (e.t > to) break;
        if (e.t < from || (e.t == from && !inclusive)) continue;
        GameObject* root = root_.get();
        if (!root) return false;
        bool received = false;
        // By index: an operation may add components to the object.
        for (size_t k = 0; k < root->components().size(); k++) {
            // The |= does not short-circuit, so the remaining components get the call even after
            // one has accepted it.
            received |= root->components()[k]->callOperation(e.call);
            if (serial_ != serial || !root_.isValid()) return false;
        }
        if (!received && clip_->firstMissingReceiver(i))
            Log::warn("{}: animation '{}' calls '{}' at {} s, but no component of '{}' has that operation",
                      clip_->file(), clip_->name(), e.call, e.t, root->name());
    }
    return true;
}

AnimationPlayback::Step AnimationPlayback::advance(double dt, bool stopAtLoopEnd) {
    Step step;
    if (!clip_ || !root_.isValid()) return step;
    if (!(dt > 0)) dt = 0;  // also NaN
    // After the end only the clock runs on; no pose is written, which leaves the targets free for
    // other code.
    if (finished_) {
        time_ += dt;
        return step;
    }
    // An operation or an activation may start another clip: this one must outlive the step.
    std::shared_ptr<const AnimationClip> keep = clip_;
    const double duration = clip_->duration();
    double remaining = dt;
    if (!loop_) {
        double to = std::min(local_ + remaining, duration);
        bool ends = local_ + remaining >= duration;
        bool inclusive = fresh_;
        double from = local_;
        fresh_ = false;
        // The position is settled before the events fire, because an operation may call start, and
        // its new values must not be overwritten afterwards.
        local_ = to;
        time_ += dt;
        if (ends) {
            finished_ = true;
            step.reachedEnd = true;
            // At 0.75 s of a 1 s clip, a dt of 0.5 uses 0.25 and leaves 0.25.
            step.leftover = remaining - (to - from);
        }
        // An empty step hides the reached end, so the caller does not mistake the old clip's end
        // for the new one's.
        if (!fireEvents(from, to, inclusive)) return {};
        if (GameObject* root = root_.get(); !root || !applyPose(*root, static_cast<float>(local_))) return {};
        return step;
    }
    for (int loops = 0;; loops++) {
        // fmod drops whole loops but keeps the position within one: 600.25 s of a 0.5 s clip
        // leaves 100.25 after 1000 loops, which becomes 0.25 and ends in the test below.
        if (loops == MAX_LOOPS_PER_STEP) remaining = std::fmod(remaining, duration);
        double space = duration - local_;
        bool inclusive = fresh_;
        double from = local_;
        fresh_ = false;
        // Strictly less: landing exactly on the end closes the loop, and the next round fires the
        // events at 0 with nothing remaining.
        if (remaining < space) {
            local_ += remaining;
            time_ += remaining;
            if (!fireEvents(from, local_, inclusive)) return {};
            break;
        }
        remaining -= space;
        time_ += space;
        local_ = duration;
        if (!fireEvents(from, duration, inclusive)) return {};
        if (stopAtLoopEnd) {
            // The events at 0 belong to the next loop: they are due if playback goes on.
            step.reachedEnd = true;
            step.leftover = remaining;
            break;
        }
        local_ = 0;
        fresh_ = true;
    }
    if (GameObject* root = root_.get(); !root || !applyPose(*root, static_cast<float>(local_))) return {};
    return step;
}

}  // namespace zv
