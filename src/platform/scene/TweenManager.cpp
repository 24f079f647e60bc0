#include "platform/scene/TweenManager.h"

#include "platform/scene/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/Tintable.h"

#include <cmath>

namespace zv {

namespace {

TweenManager* activeManager = nullptr;
// Shared by every manager, so that a handle never names another manager's tween.
uint64_t nextSerial = 1;

// Unclamped, because back and elastic curves overshoot.
float mix(float a, float b, float t) { return a + (b - a) * t; }
Vec3 mix(Vec3 a, Vec3 b, float t) { return {mix(a.x, b.x, t), mix(a.y, b.y, t), mix(a.z, b.z, t)}; }

template <typename F>
void collectTintables(GameObject& o, F& add) {
    for (auto& c : o.components())
        if (auto* t = dynamic_cast<Tintable*>(c.get())) add(o, *t);
    for (GameObject* ch : o.children())
        if (!ch->isRemoved()) collectTintables(*ch, add);
}

}  // namespace

TweenManager::TweenManager() : previousActive_(activeManager) { activeManager = this; }

TweenManager::~TweenManager() {
    if (activeManager == this) activeManager = previousActive_;
}

TweenManager* TweenManager::active() { return activeManager; }

Tween TweenManager::add(Kind kind, ObjectHandle target, float seconds, Ease ease) {
    if (!target.isValid()) return {};  // nothing to animate: as if it ended at once
    if (!(seconds >= 0.0f)) {
        Log::warn("tween: duration {} is not a time; using 0", seconds);
        seconds = 0.0f;
    }
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[index];
    e = Entry{};
    e.serial = nextSerial++;
    e.kind = kind;
    e.target = target;
    e.duration = seconds;
    e.ease = ease;
    // One started from a callback waits for the next update, like the scene's sequences.
    e.bornInUpdate = updating_ ? updates_ : 0;
    return Tween(index, e.serial);
}

TweenManager::Entry* TweenManager::find(const Tween& t) {
    if (t.serial_ == 0 || t.index_ >= entries_.size()) return nullptr;
    Entry& e = entries_[t.index_];
    return e.serial == t.serial_ && !e.dead ? &e : nullptr;
}

const TweenManager::Entry* TweenManager::find(const Tween& t) const {
    return const_cast<TweenManager*>(this)->find(t);
}

void TweenManager::end(uint32_t index) {
    // A setter or callback may be running from this very entry: during update only mark it.
    if (updating_) entries_[index].dead = true;
    else release(index);
}

void TweenManager::release(uint32_t index) {
    entries_[index] = Entry{};
    free_.push_back(index);
}

size_t TweenManager::runningCount() const {
    size_t n = 0;
    for (auto& e : entries_)
        if (e.serial && !e.dead && e.target.isValid()) n++;
    return n;
}

void TweenManager::cancelAll(ObjectHandle object) {
    for (uint32_t i = 0; i < entries_.size(); i++) {
        Entry& e = entries_[i];
        if (e.serial && !e.dead && e.target == object) end(i);
    }
}

void TweenManager::clear() {
    for (uint32_t i = 0; i < entries_.size(); i++)
        if (entries_[i].serial && !entries_[i].dead) end(i);
}

void TweenManager::begin(Entry& e) {
    GameObject* o = e.target.get();
    Transform& tr = o->transform();
    switch (e.kind) {
        case Kind::Move: e.from = tr.position(); break;
        case Kind::MoveLocal: e.from = tr.localPosition(); break;
        case Kind::Scale: e.from = Vec3{tr.localScale()}; break;
        case Kind::Rotate: e.from = Vec3{tr.localRotation(), 0}; break;
        case Kind::Fade: {
            auto add = [&](GameObject& owner, Tintable& t) { e.faded.push_back({owner.handle(), &t, t.alpha()}); };
            collectTintables(*o, add);
            break;
        }
        case Kind::Value: break;  // from was given
    }
}

void TweenManager::apply(Entry& e, float eased, bool done) {
    GameObject* o = e.target.get();
    Transform& tr = o->transform();
    Vec3 v = done ? e.to : mix(e.from, e.to, eased);
    switch (e.kind) {
        case Kind::Move: tr.setPosition(v); break;
        case Kind::MoveLocal: tr.setLocalPosition(v); break;
        case Kind::Scale: tr.setLocalScale(v.xy()); break;
        case Kind::Rotate: tr.setLocalRotation(v.x); break;
        case Kind::Fade:
            for (auto& f : e.faded)
                if (f.owner.isValid()) f.tintable->setAlpha(done ? e.to.x : mix(f.from, e.to.x, eased));
            break;
        case Kind::Value: e.setter(v.x); break;
    }
}

void TweenManager::update(float dt) {
    if (!(dt >= 0.0f)) dt = 0.0f;
    bool outer = updating_;
    updating_ = true;
    updates_++;
    // Entries added from callbacks land past the end or in slots freed before this update, and are
    // skipped by their birth mark either way.
    for (uint32_t i = 0; i < entries_.size(); i++) {
        Entry& e = entries_[i];
        if (!e.serial || e.dead || e.bornInUpdate == updates_) continue;
        if (!e.target.isValid()) {
            e.dead = true;  // its object is gone: no callback
            continue;
        }
        e.elapsed += dt;
        if (e.elapsed < e.delay) continue;
        if (!e.begun) {
            e.begun = true;
            begin(e);
        }
        double run = e.elapsed - e.delay;
        // Summed frame times fall a hair short of the total; a microsecond is not worth another frame.
        bool done = run >= static_cast<double>(e.duration) - 1e-6;
        float eased = done ? 1.0f : Easing::evaluate(e.ease, static_cast<float>(run / e.duration));
        uint64_t serial = e.serial;
        apply(e, eased, done);
        // A setter may have cancelled this tween or removed its object.
        if (e.serial != serial || e.dead) continue;
        if (!e.target.isValid()) {
            e.dead = true;
            continue;
        }
        if (done) {
            e.dead = true;
            std::function<void()> fn = std::move(e.onComplete);
            e.onComplete = nullptr;
            if (fn) fn();
        }
    }
    updating_ = outer;
    if (!updating_)
        for (uint32_t i = 0; i < entries_.size(); i++)
            if (entries_[i].serial && entries_[i].dead) release(i);
}

}  // namespace zv
