/*
 * Passes a component's requests on to its owner and that owner's scene. Sequences start and stop
 * through owner_'s scene, whereas a CoroutineHandle asks whichever scene is active. Apart from the
 * enabled checks, code here uses owner_ without testing it, so it must be set first.
 */
#include "platform/scene/Component.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace zv {

Transform& Component::transform() const { return owner_->transform(); }
ObjectHandle Component::handle() const { return owner_->handle(); }

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // The flag is already stored, so the callback sees the new state; unless the owner is live,
    // active and not removed, only the flag changes.
    if (owner_ && owner_->live_ && owner_->activeInHierarchy() && !owner_->isRemoved()) {
        if (enabled) onEnable();
        else onDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && !owner_->isRemoved() && owner_->activeInHierarchy();
}

void Component::bindOperation(std::string name, std::function<void()> fn) {
    // Rebinding a name replaces its function, keeping names unique.
    for (auto& [n, f] : operations_)
        if (n == name) {
            f = std::move(fn);
            return;
        }
    operations_.emplace_back(std::move(name), std::move(fn));
}

bool Component::callOperation(std::string_view name) {
    for (auto& [n, f] : operations_)
        if (n == name) {
            f();
            return true;
        }
    return false;
}

CoroutineHandle Component::startCoroutine(Task task) { return owner_->scene().startCoroutine(*owner_, std::move(task), this); }

namespace {
// fn is taken by value so that the coroutine's frame keeps it through the wait.
Task invokeAfter(float seconds, std::function<void()> fn) {
    co_await waitSeconds(seconds);
    fn();
}
}  // namespace

CoroutineHandle Component::invoke(float seconds, std::function<void()> fn) {
    return startCoroutine(invokeAfter(seconds, std::move(fn)));
}

void Component::stopAllCoroutines() { owner_->scene().cancelCoroutinesOf(*this); }

bool CoroutineHandle::isRunning() const {
    Scene* s = Scene::active();
    return s && s->isCoroutineRunning(*this);
}

void CoroutineHandle::cancel() {
    if (Scene* s = Scene::active()) s->cancelCoroutine(*this);
}

}  // namespace zv
