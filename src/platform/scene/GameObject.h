#pragma once
// A scene object: name, tag, active flag, pause mode, parent and children, a transform, and the components
// it owns. Objects are created and removed only through the Scene, which owns them.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/PauseMode.h"
#include "platform/scene/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace zv {

class Scene;

class GameObject {
public:
    GameObject(Scene& scene, ObjectId id, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    // Activation: an inactive object and all its children get no updates, draws or contacts.
    void setActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // True once removal was requested; the object is then invisible to handles.
    bool isRemoved() const { return removed_; }

    // How this object, and the children that inherit, live through a paused scene (see PauseMode.h).
    void setPauseMode(PauseMode mode) { pauseMode_ = mode; }
    PauseMode pauseMode() const { return pauseMode_; }
    // The mode in force: the nearest one set, from this object up; Pausable when none is.
    PauseMode effectivePauseMode() const;
    // True while the scene is paused and this object does not run: its frame updates, animations and
    // contacts wait. Callbacks that reach it from outside the passes (interface clicks) can ask this.
    bool isHeld() const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    // Re-parents, keeping the world position when keepWorld is set. nullptr makes a top-level object.
    void setParent(GameObject* parent, bool keepWorld = true);
    // Where this object stands among its parent's children (0 first, drawn first); 0 at the top level.
    size_t siblingIndex() const;
    // Moves this object to that place among its siblings (past the end: last). Drawing and reading
    // order follow it.
    void setSiblingIndex(size_t index);
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    // A descendant by path of names ("Sprite" or "Body/Sprite"), or nullptr.
    GameObject* find(std::string_view path) const;

    ObjectHandle handle() const { return ObjectHandle(id_); }
    ObjectId id() const { return id_; }
    Scene& scene() const { return scene_; }

    // Adds a component; it is awoken at once when the object is already live.
    template <typename T, typename... Args>
    T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    void attach(std::unique_ptr<Component> component);

    template <typename T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (auto* t = getComponent<T>()) return t;
        for (GameObject* ch : children_) {
            if (!includeInactive && !ch->activeSelf()) continue;
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    template <typename T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (GameObject* ch : children_)
            if (includeInactive || ch->activeSelf()) ch->getComponentsInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Component;
    void propagateActive(bool wasActive);

    Scene& scene_;
    ObjectId id_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool removed_ = false;
    bool live_ = false;  // awoken and part of the scene's update list
    bool keepAcrossReloads_ = false;
    PauseMode pauseMode_ = PauseMode::Inherit;
    Transform transform_;
    GameObject* parent_ = nullptr;  // kept consistent by the scene: removing an object removes its children
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
Ref<T>::Ref(T* component) {
    if (component) {
        owner_ = ObjectHandle(&component->gameObject());
        ptr_ = component;
    }
}

}  // namespace zv
