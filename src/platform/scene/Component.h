#pragma once
// Base of every component: the lifecycle moments the engine calls, named operations for animation
// events, and timed sequences tied to the owning object.
//
// Moments, in the order the engine calls them: awake (on creation, after the fields are loaded),
// onEnable, start (before the first update), then each frame fixedUpdate (per physics step) and the
// contact callbacks, update, lateUpdate, onGUI (interface drawing); onApplicationPause when the window
// loses or regains focus; onApplicationQuit; onDisable and onDestroy when removed.

#include "platform/scene/Coroutine.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Services.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zv {

class FieldReader;
class GameObject;
class Transform;
struct Contact;

class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // The registered type name (the name templates use).
    virtual const char* typeName() const = 0;

    virtual void load(FieldReader&) {}
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onGUI() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onApplicationQuit() {}
    virtual void onDestroy() {}
    // Physics contacts; the contact data is transient, do not keep a reference to it.
    virtual void onTriggerEnter(const Contact&) {}
    virtual void onCollisionEnter(const Contact&) {}

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    ObjectHandle handle() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Calls a named operation bound with bindOperation; false when there is none by that name.
    bool callOperation(std::string_view name);

    // Runs a timed sequence owned by this component's object; it ends when the object is removed.
    CoroutineHandle startCoroutine(Task task);
    // Runs fn after seconds of game time (0: at the end of this frame's sequences).
    CoroutineHandle invoke(float seconds, std::function<void()> fn);
    void stopAllCoroutines();

protected:
    // Makes an operation callable by name (animation events: "shoot" calls shoot()).
    void bindOperation(std::string name, std::function<void()> fn);

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool awoken_ = false;
    std::vector<std::pair<std::string, std::function<void()>>> operations_;
};

}  // namespace zv

// Declares a component's type name inside its class body.
#define ZV_COMPONENT(Type)                                  \
public:                                                     \
    static constexpr const char* TYPE_NAME = #Type;         \
    const char* typeName() const override { return #Type; } \
                                                            \
private:
