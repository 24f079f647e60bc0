#pragma once
// Generational handles to scene objects and their components.
//
// A handle names a slot of the scene's object table and the generation it was issued for. Removing an
// object bumps its slot's generation, so every handle to it tests invalid from that moment on, even
// though the memory lives until the end of the step. Hold handles, never raw pointers, across frames.

#include <cstdint>

namespace zv {

class GameObject;

struct ObjectId {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
};

class ObjectHandle {
public:
    ObjectHandle() = default;
    explicit ObjectHandle(ObjectId id) : id_(id) {}
    ObjectHandle(const GameObject* object);  // NOLINT: implicit on purpose, handles are taken everywhere

    // The object, or nullptr once it has been removed (or the scene reloaded).
    GameObject* get() const;
    bool isValid() const { return get() != nullptr; }
    explicit operator bool() const { return isValid(); }
    GameObject* operator->() const { return get(); }
    ObjectId id() const { return id_; }
    void reset() { id_ = ObjectId{}; }
    bool operator==(const ObjectHandle& o) const { return id_ == o.id_; }

private:
    ObjectId id_;
};

// A component held through its object's handle: get() is nullptr once the object is gone.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(T* component);  // NOLINT: implicit on purpose
    T* get() const { return owner_.isValid() ? ptr_ : nullptr; }
    bool isValid() const { return get() != nullptr; }
    explicit operator bool() const { return isValid(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() { owner_.reset(); ptr_ = nullptr; }
    ObjectHandle owner() const { return owner_; }
    template <typename U>
    bool operator==(const Ref<U>& o) const { return get() == o.get(); }

private:
    ObjectHandle owner_;
    T* ptr_ = nullptr;
};

}  // namespace zv
