#pragma once
// The scene: owns every object, runs the lifecycle passes, the timed sequences, and reloads.
//
// Sections: object table and handles · creation and removal · passes (called by the engine) ·
// timed sequences · reload · pause.
//
// Creation and removal never change the update lists in the middle of a pass: a new object is awoken at
// once but joins the passes at the next flush; a removed object tests invalid at once (its handles fail,
// it gets no more callbacks) and is destroyed at the next flush.
//
// Pause (setPaused): each object's pause mode (PauseMode.h, resolved through its parents) says whether it
// runs. While paused, a held object's components get no update or lateUpdate, nor fixedUpdate unless its
// mode is Physics; its animations stand with them, since they play on update. start, onGUI, the
// interface and the application moments reach everyone. The rest of the frame goes on as before a
// pause: timed sequences, tweens, timed removals and game time keep running for every object (the game
// always let them: a hazard's wreck still goes 1.5 s later, a pickup still finishes its collect), and
// physics keeps stepping, so bodies that their running owners move (cannon balls, crusher halves) move
// on. A contact that reaches a held object is not lost: the physics keeps it and delivers it, in the
// order the contacts came, at the first physics step after the object runs again, if both colliders are
// still there and touchable then. Nothing a held object would do in a contact happens during the pause.
// A reload ends the pause: the scene built anew runs.

#include "platform/scene/Coroutine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Services.h"
#include "platform/core/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zv {

using Json = nlohmann::json;  // as platform/core/Json.h names it
class Template;
struct ObjectDesc;

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene that handles resolve against: the most recently constructed one still alive.
    static Scene* active();

    // --- object table ---
    GameObject* resolve(ObjectId id) const;
    size_t objectCount() const { return liveCount_; }

    // --- creation and removal ---
    // An empty object at the top level, or under parent.
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // An object built from a template (with its components, children and fields), at a world position,
    // at the top level or as a child of parent. Returns nullptr, after a log line, for an unknown template.
    GameObject* instantiate(const Template& t, Vec3 position, GameObject* parent = nullptr);
    GameObject* instantiate(const std::string& templateName, Vec3 position, GameObject* parent = nullptr);
    // Removes the object and its children, now or after delay seconds of game time.
    void destroy(GameObject* object, float delay = 0.0f);
    void destroy(ObjectHandle handle, float delay = 0.0f) { destroy(handle.get(), delay); }
    // Keeps a top-level object (and its children) alive through reloads.
    void keepAcrossReloads(GameObject* object);
    // Top-level objects by name; the first match, or nullptr.
    GameObject* findRoot(std::string_view name) const;
    // An object by path from the top level ("Game/Camera"), or nullptr.
    GameObject* findPath(std::string_view path) const;
    const std::vector<GameObject*>& liveObjects() const { return live_; }
    // Active objects with the tag, in creation order (those created this frame included).
    std::vector<GameObject*> findWithTag(std::string_view tag) const;

    // --- passes, in frame order; the engine and the test fixture call these ---
    void startPass();
    void fixedUpdatePass();
    void updatePass();
    void coroutinePass();
    void lateUpdatePass();
    void guiPass();
    void broadcastApplicationPause(bool paused);
    void broadcastApplicationQuit();
    // Applies queued creations and removals (and timed removals that are due).
    void flush();
    // Runs the whole frame's scene work in order (without physics or drawing).
    void frame();

    // --- timed sequences ---
    // by, when given, lets cancelCoroutinesOf(component) end the sequences that component started.
    CoroutineHandle startCoroutine(GameObject& owner, Task task, const Component* by = nullptr);
    bool isCoroutineRunning(CoroutineHandle h) const;
    void cancelCoroutine(CoroutineHandle h);
    void cancelCoroutinesOf(const GameObject& owner);
    void cancelCoroutinesOf(const Component& by);
    size_t runningCoroutines() const;

    // --- reload ---
    // Builds the scene named (assets/scenes/<name>.json) at the end of this frame, after removing
    // every object not kept across reloads. document, when given, is that file already read (a load
    // made in the background), so the switch does not read it again.
    void requestLoad(std::string sceneName, std::shared_ptr<const Json> document = nullptr);
    bool loadPending() const { return !pendingLoad_.empty(); }
    // The scene a requested load will build (empty when none is pending), and its file if already read.
    const std::string& pendingLoadName() const { return pendingLoad_; }
    const std::shared_ptr<const Json>& pendingDocument() const { return pendingDocument_; }
    void setPendingDocument(std::shared_ptr<const Json> document) { pendingDocument_ = std::move(document); }
    // Performs a requested load now (the engine calls it at the end of the frame). Returns true if one ran.
    bool applyPendingLoad();
    // Builds a scene file's objects into this scene. False, after a log line, when it cannot be read.
    bool build(const std::string& sceneName);
    // The same from the file's contents, already read.
    bool build(const std::string& sceneName, const Json& document);
    const std::string& currentSceneName() const { return sceneName_; }
    int loadCount() const { return loadCount_; }

    // --- pause (the rule is in the header comment) ---
    void setPaused(bool paused) { paused_ = paused; }
    bool isPaused() const { return paused_; }

    // --- services ---
    // The scene's registry of services by type (see Services.h for the two lifetimes).
    Services& services() { return services_; }
    const Services& services() const { return services_; }
    // Registers component as the scene's T, owned by its object. A Session service is moved to the top
    // level and kept across reloads; a later copy is refused and its object removed (false).
    template <typename T>
    bool addService(T& component, Services::Lifetime lifetime = Services::Lifetime::Scene);

    // Hooks for the layers above, which keep their own lists of components (the engine's drawables):
    // attach hooks see every component as it is attached to an object, detach hooks every component of an
    // object as the flush destroys it. Hooks run in the order they were added.
    using ComponentHook = std::function<void(Component&)>;
    void addAttachHook(ComponentHook hook) { attachHooks_.push_back(std::move(hook)); }
    void addDetachHook(ComponentHook hook) { detachHooks_.push_back(std::move(hook)); }

private:
    friend class GameObject;

    struct Slot {
        std::unique_ptr<GameObject> object;
        uint32_t generation = 1;
    };
    struct TimedRemoval {
        ObjectHandle object;
        double at;
    };
    struct Sequence {
        Task::Handle handle;
        ObjectHandle owner;
        const Component* by = nullptr;
        uint32_t generation = 1;
        bool active = false;
        bool cancelled = false;
        double resumeAt = 0;
        int64_t resumeFrame = 0;
        uint64_t suspendedInPass = 0;
    };

    struct BuildContext {
        std::vector<std::function<void()>> deferred;
        std::vector<GameObject*> built;
    };
    GameObject* buildObject(const ObjectDesc& desc, GameObject* parent, GameObject* instanceRoot, BuildContext& bc,
                          int depth, const std::string& path);
    void addDescComponents(GameObject* o, const ObjectDesc& desc, GameObject* instanceRoot, BuildContext& bc,
                           const std::string& path);
    GameObject* allocate(std::string name);
    void goLive(GameObject* object);
    void awakeObject(GameObject* object);
    void markRemoved(GameObject* object);
    void finalize(GameObject* object);
    void onComponentAttached(GameObject& object, Component& component);
    void afterResume(uint32_t index);
    void releaseSequence(uint32_t index);
    void reapCancelledSequences();
    // Which held objects a pass leaves out: none, those whose physics steps are held, or all held ones.
    enum class Gate { None, Steps, Frames };
    bool gated(const GameObject& o, Gate gate) const;
    template <typename F>
    void forEachActiveComponent(F&& f, Gate gate = Gate::None);

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<GameObject*> live_;      // in the passes
    std::vector<GameObject*> joining_;   // created, awoken, joining at the next flush
    std::vector<GameObject*> removing_;  // removal requested, destroyed at the next flush
    std::vector<TimedRemoval> timedRemovals_;
    size_t liveCount_ = 0;

    std::vector<Sequence> sequences_;
    std::vector<uint32_t> freeSequences_;
    int runningSequence_ = -1;
    uint64_t passCounter_ = 0;

    std::string pendingLoad_;
    std::shared_ptr<const Json> pendingDocument_;
    std::string sceneName_;
    int loadCount_ = 0;
    bool paused_ = false;
    std::vector<ComponentHook> attachHooks_;
    std::vector<ComponentHook> detachHooks_;
    Scene* previousActive_ = nullptr;
    Services services_;
};

template <typename T>
bool Scene::addService(T& component, Services::Lifetime lifetime) {
    GameObject& o = component.gameObject();
    if (!services_.add(component, o.handle(), lifetime)) {
        destroy(&o);
        return false;
    }
    if (lifetime == Services::Lifetime::Session) {
        if (o.parent()) o.setParent(nullptr);
        keepAcrossReloads(&o);
    }
    return true;
}

}  // namespace zv
