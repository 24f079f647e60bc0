/*
 * Implements the tree side of scene objects: handles, parent links, and state worked out by
 * walking that tree. Pause mode and activity are not cached; each query climbs the parent chain.
 * Changing the active flag travels the other way, down through the children, calling the
 * components' enable and disable callbacks. The child lists hold plain pointers, while each object
 * owns its components.
 */
#include "platform/scene/GameObject.h"

#include "platform/scene/Scene.h"

#include <algorithm>

namespace zv {

ObjectHandle::ObjectHandle(const GameObject* object) {
    // A null or already removed object leaves the default id, so the handle starts out empty.
    if (object && !object->isRemoved()) id_ = object->id();
}

GameObject* ObjectHandle::get() const {
    Scene* s = Scene::active();
    return s ? s->resolve(id_) : nullptr;
}

GameObject::GameObject(Scene& scene, ObjectId id, std::string name)
    : scene_(scene), id_(id), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

std::optional<PauseMode> pauseModeFromName(std::string_view name) {
    if (name == "inherit") return PauseMode::Inherit;
    if (name == "pausable") return PauseMode::Pausable;
    if (name == "physics") return PauseMode::Physics;
    if (name == "always") return PauseMode::Always;
    return std::nullopt;
}

// With a root set to Always, a child on Physics and a grandchild on Inherit, the grandchild gets
// Physics.
PauseMode GameObject::effectivePauseMode() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (o->pauseMode_ != PauseMode::Inherit) return o->pauseMode_;
    return PauseMode::Pausable;
}

// Physics counts as held here too, although its fixed steps go on.
bool GameObject::isHeld() const { return scene_.isPaused() && effectivePauseMode() != PauseMode::Always; }

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (active == activeSelf_) return;
    // Must be read before the flag changes, or propagateActive would see no difference and call
    // nothing.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    propagateActive(was);
}

void GameObject::propagateActive(bool wasActive) {
    bool now = activeInHierarchy();
    if (now == wasActive || !live_ || removed_) return;
    // Children whose own flag is off stay inactive either way.
    for (auto& c : components_) {
        if (!c->enabled_) continue;
        if (now) c->onEnable();
        else c->onDisable();
    }
    // A child whose own flag is on shared this object's state before the change, so the same
    // wasActive holds for it.
    for (GameObject* ch : children_)
        if (ch->activeSelf_) ch->propagateActive(wasActive);
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Taken while the old parent is still in place.
    Vec3 world = transform_.position();
    float worldRot = transform_.rotation();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorld) {
        transform_.setPosition(world);
        transform_.setRotation(worldRot);
    } else {
        transform_.setLocalPosition(transform_.localPosition());
    }
}

size_t GameObject::siblingIndex() const {
    if (!parent_) return 0;
    const auto& list = parent_->children_;
    return static_cast<size_t>(std::find(list.begin(), list.end(), this) - list.begin());
}

void GameObject::setSiblingIndex(size_t index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    std::erase(list, this);
    // The index counts places after the erase: in A, B, C, moving A to 1 gives B, A, C.
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), this);
}

// An empty path returns this object. The first child with a matching name is taken at each level,
// without going back to try a namesake.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* ch : at->children_)
            if (!ch->removed_ && ch->name_ == part) {
                next = ch;
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

void GameObject::attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner is set before the scene hears of the component.
    raw->owner_ = this;
    components_.push_back(std::move(component));
    scene_.onComponentAttached(*this, *raw);
}

}  // namespace zv
