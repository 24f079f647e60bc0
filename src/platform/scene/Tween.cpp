/*
 * Creates tweens in the active manager and lets callers adjust, query or cancel them through the
 * handle. Each factory adds an entry, then looks it up to fill in the target value; the manager's
 * update does the animating. With no manager or no live object the handle is empty, and chained
 * calls on it do nothing.
 */
#include "platform/scene/Tween.h"

#include "platform/scene/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/TweenManager.h"

namespace zv {

namespace {
TweenManager* manager(const char* what) {
    TweenManager* m = TweenManager::active();
    if (!m) Log::warn("tween: no tween manager is running; {} tween ignored", what);
    return m;
}
}  // namespace

Tween Tween::move(ObjectHandle object, Vec3 to, float seconds, Ease ease) {
    TweenManager* m = manager("move");
    if (!m) return {};
    Tween t = m->add(TweenManager::Kind::Move, object, seconds, ease);
    // Finds nothing when add() refused a removed object.
    if (auto* e = m->find(t)) e->to = to;
    return t;
}

Tween Tween::move(ObjectHandle object, Vec2 to, float seconds, Ease ease) {
    GameObject* o = object.get();
    // The depth is read now, not when a delay ends, so a later change of z is tweened back to this
    // value.
    return move(object, Vec3{to, o ? o->transform().position().z : 0.0f}, seconds, ease);
}

Tween Tween::moveLocal(ObjectHandle object, Vec3 to, float seconds, Ease ease) {
    TweenManager* m = manager("moveLocal");
    if (!m) return {};
    Tween t = m->add(TweenManager::Kind::MoveLocal, object, seconds, ease);
    if (auto* e = m->find(t)) e->to = to;
    return t;
}

Tween Tween::scale(ObjectHandle object, Vec2 to, float seconds, Ease ease) {
    TweenManager* m = manager("scale");
    if (!m) return {};
    Tween t = m->add(TweenManager::Kind::Scale, object, seconds, ease);
    if (auto* e = m->find(t)) e->to = Vec3{to};
    return t;
}

Tween Tween::rotate(ObjectHandle object, float toDegrees, float seconds, Ease ease) {
    TweenManager* m = manager("rotate");
    if (!m) return {};
    Tween t = m->add(TweenManager::Kind::Rotate, object, seconds, ease);
    if (auto* e = m->find(t)) e->to = Vec3{toDegrees, 0};
    return t;
}

Tween Tween::fade(ObjectHandle object, float toAlpha, float seconds, Ease ease) {
    TweenManager* m = manager("fade");
    if (!m) return {};
    Tween t = m->add(TweenManager::Kind::Fade, object, seconds, ease);
    // Single numbers travel in x: fading to 0.5 stores (0.5, 0), and the manager reads only x for
    // this kind.
    if (auto* e = m->find(t)) e->to = Vec3{toAlpha, 0};
    return t;
}

Tween Tween::value(ObjectHandle owner, float from, float to, float seconds, std::function<void(float)> setter,
                   Ease ease) {
    TweenManager* m = manager("value");
    if (!m) return {};
    // Checked before add(), since the manager calls the setter without testing it.
    if (!setter) {
        Log::warn("tween: a value tween needs a setter; ignored");
        return {};
    }
    Tween t = m->add(TweenManager::Kind::Value, owner, seconds, ease);
    if (auto* e = m->find(t)) {
        e->from = Vec3{from, 0};
        e->to = Vec3{to, 0};
        e->setter = std::move(setter);
    }
    return t;
}

Tween& Tween::delay(float seconds) {
    TweenManager* m = TweenManager::active();
    if (auto* e = m ? m->find(*this) : nullptr) {
        // Written this way round to catch NaN as well as negative times.
        if (!(seconds >= 0.0f)) {
            Log::warn("tween: delay {} is not a time; using 0", seconds);
            seconds = 0.0f;
        }
        // Time counts from creation: a delay of 0.5 set after 0.3 seconds leaves 0.2 to wait.
        e->delay = seconds;
    }
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    TweenManager* m = TweenManager::active();
    // Holds one callback; a second call replaces the first.
    if (auto* e = m ? m->find(*this) : nullptr) e->onComplete = std::move(fn);
    return *this;
}

bool Tween::isRunning() const {
    const TweenManager* m = TweenManager::active();
    const auto* e = m ? m->find(*this) : nullptr;
    // The entry of a removed object stays until the next update, so the target is checked too.
    return e && e->target.isValid();
}

void Tween::cancel() const {
    TweenManager* m = TweenManager::active();
    if (!m) return;
    // The slot may by now belong to another tween; find() compares serials, so a stale handle
    // cannot end that one.
    if (m->find(*this)) m->end(index_);
}

}  // namespace zv
