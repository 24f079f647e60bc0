/*
 * Implements the object slots, the queues that bring objects in and out, the component passes, the
 * coroutine table and scene building. An object goes from a slot to joining_, then at a flush to
 * live_, which the passes walk; removal puts it on removing_, and a later flush frees its slot.
 * Building makes whole object trees first, then runs the deferred reference lookups, then awakes
 * what was built. Objects and coroutines share one scheme: an index plus a generation, raised on
 * release, so old handles stop matching when a slot is reused. Callbacks may create, remove or
 * start things at nearly any point, which explains many of the copies, swaps and index loops
 * below.
 */
#include "platform/scene/Scene.h"

#include "platform/core/Assets.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/core/Log.h"
#include "platform/scene/Template.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace zv {

namespace {
Scene* activeScene = nullptr;
}

Scene* Scene::active() { return activeScene; }

Services* activeSceneServices() { return activeScene ? &activeScene->services() : nullptr; }

// Scenes nest: with A alive, constructing B makes B active and remembers A, and destroying B makes
// A active again.
Scene::Scene() : previousActive_(activeScene) { activeScene = this; }

Scene::~Scene() {
    // Everything goes, kept objects too: this is the end of the program (or of a test).
    for (GameObject* o : live_) markRemoved(o);
    for (GameObject* o : joining_) markRemoved(o);
    // Ends sequences that removing their owners did not already end, while the objects still
    // exist.
    for (uint32_t i = 0; i < sequences_.size(); i++)
        if (sequences_[i].active) releaseSequence(i);
    // Every object is finalized before the first slot is reset, because finalize reads the parent
    // through a raw pointer.
    for (GameObject* o : removing_) finalize(o);
    removing_.clear();
    for (auto& s : slots_) s.object.reset();
    if (activeScene == this) activeScene = previousActive_;
}

// ---------------------------------------------------------------- object table

GameObject* Scene::resolve(ObjectId id) const {
    if (id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    // An id taken as {5, 1} fails once slot 5 has moved to generation 2, even if another object
    // lives there by then.
    if (s.generation != id.generation || !s.object) return nullptr;
    return s.object.get();
}

// Takes the most recently freed slot, or adds one. The object is held by unique_ptr, so its
// address stays the same when slots_ grows. The count goes down again only when a flush frees the
// object, so removed objects still count until then.
GameObject* Scene::allocate(std::string name) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    // The slot's generation was already raised when its last object was removed, so the new id
    // differs from every earlier one for this slot.
    s.object = std::make_unique<GameObject>(*this, ObjectId{index, s.generation}, std::move(name));
    liveCount_++;
    return s.object.get();
}

// ---------------------------------------------------------------- creation and removal

GameObject* Scene::createObject(std::string name, GameObject* parent) {
    GameObject* o = allocate(std::move(name));
    if (parent) o->setParent(parent, false);
    goLive(o);
    return o;
}

// From here on a component attached to the object wakes at once. The passes still do not see it
// until flush moves it to live_.
void Scene::goLive(GameObject* o) {
    o->live_ = true;
    joining_.push_back(o);
}

void Scene::onComponentAttached(GameObject& object, Component& component) {
    // Hooks run for objects still being built too, before the component has read its fields or
    // been awoken.
    for (auto& hook : attachHooks_) hook(component);
    // Components added to a live object wake at once; those of an object being built wake together
    // once the whole instance exists (see instantiate).
    if (object.live_ && !component.awoken_) {
        // Set before the call, so nothing that awake triggers can awaken the same component a
        // second time.
        component.awoken_ = true;
        component.awake();
        if (component.enabled_ && object.activeInHierarchy()) component.onEnable();
    }
}

namespace {

// Only the values present in the description are written, so an instance of a nested template
// keeps that template's own value for each one left out.
void applyOverrides(GameObject* o, const ObjectDesc& desc) {
    if (desc.tag) o->setTag(*desc.tag);
    if (desc.active) o->setActive(*desc.active);
    if (desc.pauseMode) o->setPauseMode(*desc.pauseMode);
    if (desc.position) o->transform().setLocalPosition(*desc.position);
    if (desc.rotation) o->transform().setLocalRotation(*desc.rotation);
    if (desc.scale) o->transform().setLocalScale(*desc.scale);
}

}  // namespace

void Scene::addDescComponents(GameObject* o, const ObjectDesc& desc, GameObject* instanceRoot, BuildContext& bc,
                              const std::string& path) {
    for (auto& cs : desc.components) {
        auto c = ComponentRegistry::create(cs.type);
        if (!c) continue;  // reported when the template was parsed
        Component* raw = c.get();
        // Attached before load, so the component already belongs to its object while it reads its
        // fields. The object is not live yet, so this does not awaken it.
        o->attach(std::move(c));
        // References that cannot be resolved yet are queued in bc.deferred, which the caller runs
        // once the objects exist.
        ContentContext ctx{desc.file, path, instanceRoot, &bc.deferred};
        FieldReader r(cs.fields, ctx, cs.type);
        raw->load(r);
        if (auto it = cs.fields.find("enabled"); it != cs.fields.end() && it->is_boolean())
            raw->setEnabled(it->get<bool>());
    }
}

// Builds desc (and its nested templates) under parent; awakening is left to the caller.
GameObject* Scene::buildObject(const ObjectDesc& desc, GameObject* parent, GameObject* instanceRoot, BuildContext& bc,
                               int depth, const std::string& path) {
    // Depth counts nested templates only; plain children pass it on unchanged. Depths 0 to 32 are
    // built and 33 is refused, which ends the recursion of a template that contains itself.
    if (depth > 32) {
        Content::countError();
        Log::error("{}: object '{}': templates nested too deep (a template that contains itself?)", desc.file, path);
        return nullptr;
    }
    GameObject* o = nullptr;
    if (!desc.templateName.empty()) {
        const Template* t = Templates::find(desc.templateName);
        if (!t) {
            Content::countError();
            Log::error("{}: object '{}': template '{}' not found", desc.file, path, desc.templateName);
            return nullptr;
        }
        // The nested template gets no instance root, so its own top object becomes the root for
        // its references. A failure here comes before any object of this description is created,
        // so returning nullptr leaves nothing half built.
        o = buildObject(t->root(), parent, nullptr, bc, depth + 1, path);
        if (!o) return nullptr;
        o->setName(desc.name);
    } else {
        o = createObject(desc.name, nullptr);
        o->live_ = false;  // not awake until the whole instance is built
        if (parent) o->setParent(parent, false);
        bc.built.push_back(o);
    }
    // A nested template's object takes this desc's overrides and components on top of its own.
    applyOverrides(o, desc);
    // The outermost object of an instance is the root for itself and all its plain children.
    GameObject* root = instanceRoot ? instanceRoot : o;
    addDescComponents(o, desc, root, bc, path);
    // A child that fails is logged and left out; its siblings and the parent are still built.
    for (auto& ch : desc.children) buildObject(ch, o, root, bc, depth, path + "/" + ch.name);
    return o;
}

void Scene::awakeObject(GameObject* o) {
    o->live_ = true;
    // Looped by index because awake may attach components and move the vector. The object is
    // already live, so those wake on attachment and the flag makes this loop pass over them.
    for (size_t i = 0; i < o->components_.size(); i++) {
        Component* c = o->components_[i].get();
        if (c->awoken_) continue;
        c->awoken_ = true;
        c->awake();
        // An awake that removes its own object ends the work here, so the remaining components are
        // neither awoken nor enabled.
        if (o->isRemoved()) return;
    }
    if (!o->activeInHierarchy()) return;
    for (size_t i = 0; i < o->components_.size(); i++) {
        Component* c = o->components_[i].get();
        if (c->enabled_) c->onEnable();
    }
}

GameObject* Scene::instantiate(const Template& t, Vec3 position, GameObject* parent) {
    BuildContext bc;
    // Built at the top level first, so a failed template never touches parent.
    GameObject* o = buildObject(t.root(), nullptr, nullptr, bc, 0, t.root().name);
    if (!o) return nullptr;
    if (parent) o->setParent(parent, false);
    // The world position is set after parenting, since it depends on the parent, and before
    // awakening, so that awake sees the final place.
    o->transform().setPosition(position);
    for (auto& fn : bc.deferred) fn();
    // An awake may remove an object further down the list, hence the test for each one. The
    // pointers stay good because memory is released only by a flush.
    for (GameObject* b : bc.built)
        if (!b->isRemoved()) awakeObject(b);
    return o;
}

GameObject* Scene::instantiate(const std::string& templateName, Vec3 position, GameObject* parent) {
    const Template* t = Templates::find(templateName);
    if (!t) {
        Log::error("scene: template '{}' not found", templateName);
        return nullptr;
    }
    return instantiate(*t, position, parent);
}

void Scene::destroy(GameObject* object, float delay) {
    if (!object || object->isRemoved()) return;
    if (delay > 0.0f) {
        // Kept as a handle, so an object removed earlier by other means simply drops out when the
        // flush looks at the list.
        timedRemovals_.push_back({object->handle(), Time::time() + delay});
        return;
    }
    markRemoved(object);
}

void Scene::markRemoved(GameObject* o) {
    if (o->removed_) return;
    // Read before the flags change, because onDisable is owed only to objects that were active up
    // to now.
    bool wasActive = o->live_ && o->activeInHierarchy();
    // Handles fail from now on; the memory lives until the flush.
    slots_[o->id_.index].generation++;
    // Set before any callback, so an onDisable or onDestroy that destroys this object again
    // returns at the top.
    o->removed_ = true;
    removing_.push_back(o);
    // Children go first, so their onDestroy runs before the parent's, while the parent's
    // components are still there.
    for (GameObject* ch : o->children_) markRemoved(ch);
    if (wasActive)
        for (auto& c : o->components_)
            if (c->enabled_ && c->awoken_) c->onDisable();
    for (auto& c : o->components_)
        if (c->awoken_) c->onDestroy();
    // This still finds the sequences although the slot's generation has moved on: it compares ids,
    // and the object keeps its old id.
    cancelCoroutinesOf(*o);
}

void Scene::finalize(GameObject* o) {
    // Only a surviving parent needs its child list corrected. A removed parent goes in the same
    // way, and its list is left alone.
    if (o->parent_ && !o->parent_->removed_) std::erase(o->parent_->children_, o);
    o->parent_ = nullptr;
    for (auto& c : o->components_)
        for (auto& hook : detachHooks_) hook(*c);
}

void Scene::keepAcrossReloads(GameObject* object) {
    if (!object) return;
    if (object->parent_) {
        Log::warn("scene: only top-level objects can be kept across reloads ('{}')", object->name());
        return;
    }
    object->keepAcrossReloads_ = true;
}

// Joined objects are searched before newly created ones, so the older of two with the same name
// wins. Objects still being built can be found here as well.
GameObject* Scene::findRoot(std::string_view name) const {
    for (auto* list : {&live_, &joining_})
        for (GameObject* o : *list)
            if (!o->removed_ && !o->parent_ && o->name_ == name) return o;
    return nullptr;
}

std::vector<GameObject*> Scene::findWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    // The live_ flag keeps out objects that sit in joining_ but are still being built.
    for (auto* list : {&live_, &joining_})
        for (GameObject* o : *list)
            if (!o->removed_ && o->live_ && o->tag_ == tag && o->activeInHierarchy()) out.push_back(o);
    return out;
}

GameObject* Scene::findPath(std::string_view path) const {
    // For "Game/Camera" the slash is at 4: "Game" is looked up at the top level and "Camera" below
    // it. Without a slash the whole text is the root's name.
    size_t slash = path.find('/');
    GameObject* root = findRoot(path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    return root->find(path.substr(slash + 1));
}

void Scene::flush() {
    if (!timedRemovals_.empty()) {
        double now = Time::time();
        std::vector<TimedRemoval> due;
        // Due entries are collected first and removed afterwards, because an onDestroy may queue
        // another timed removal while the list is being filtered. The small tolerance lets a time
        // that falls just short through rounding count as reached.
        std::erase_if(timedRemovals_, [&](const TimedRemoval& r) {
            if (!r.object.isValid()) return true;
            if (r.at <= now + 1e-9) {
                due.push_back(r);
                return true;
            }
            return false;
        });
        // Looked up again, since removing one entry may have taken a later one with it.
        for (auto& r : due)
            if (GameObject* o = r.object.get()) markRemoved(o);
    }
    reapCancelledSequences();
    if (!joining_.empty()) {
        // An object created and removed between two flushes never joins; it is already on
        // removing_.
        for (GameObject* o : joining_)
            if (!o->removed_) live_.push_back(o);
        joining_.clear();
    }
    if (!removing_.empty()) {
        // Swapped out so that a removal made by a detach hook lands in a fresh list and waits for
        // the next flush.
        std::vector<GameObject*> gone;
        gone.swap(removing_);
        // The pointers leave live_ before the objects are freed, so no pass can meet a dangling
        // one.
        std::erase_if(live_, [](GameObject* o) { return o->removed_; });
        // Two loops on purpose: a child's finalize reads its parent, which must not have been
        // freed yet.
        for (GameObject* o : gone) finalize(o);
        for (GameObject* o : gone) {
            uint32_t index = o->id_.index;
            slots_[index].object.reset();
            freeSlots_.push_back(index);
            liveCount_--;
        }
    }
}

// ---------------------------------------------------------------- passes

bool Scene::gated(const GameObject& o, Gate gate) const {
    // While paused, Steps holds back only Pausable objects and Frames all but Always. An object in
    // Physics mode therefore gets fixedUpdate but no update.
    if (!paused_ || gate == Gate::None) return false;
    PauseMode mode = o.effectivePauseMode();
    return gate == Gate::Steps ? mode == PauseMode::Pausable : mode != PauseMode::Always;
}

template <typename F>
void Scene::forEachActiveComponent(F&& f, Gate gate) {
    // Objects created during the pass join at the next flush; the list itself does not change here.
    for (size_t i = 0; i < live_.size(); i++) {
        GameObject* o = live_[i];
        // The pause is tested as each object is reached: if a callback pauses the scene, later
        // objects are held in this same pass, while the current object's other components still
        // run.
        if (o->removed_ || !o->activeInHierarchy() || gated(*o, gate)) continue;
        // The size is read anew each round, so a component attached by a callback is visited in
        // this pass too.
        for (size_t k = 0; k < o->components_.size(); k++) {
            Component* c = o->components_[k].get();
            if (!c->enabled_ || !c->awoken_) continue;
            f(*c);
            // A callback may remove or deactivate its own object, and its remaining components
            // must then not be called.
            if (o->removed_ || !o->activeInHierarchy()) break;
        }
    }
}

void Scene::startPass() {
    // Each component starts once, in the first start pass that finds it enabled on an active
    // object. The flag is set before the call.
    forEachActiveComponent([](Component& c) {
        if (!c.started_) {
            c.started_ = true;
            c.start();
        }
    });
}

void Scene::fixedUpdatePass() {
    // A component attached since the last start pass is skipped here and in the other started_
    // passes, so start comes before its first update of any kind.
    forEachActiveComponent([](Component& c) {
        if (c.started_) c.fixedUpdate();
    }, Gate::Steps);
}

void Scene::updatePass() {
    forEachActiveComponent([](Component& c) {
        if (c.started_) c.update();
    }, Gate::Frames);
}

void Scene::lateUpdatePass() {
    forEachActiveComponent([](Component& c) {
        if (c.started_) c.lateUpdate();
    }, Gate::Frames);
}

void Scene::guiPass() {
    forEachActiveComponent([](Component& c) {
        if (c.started_) c.onGUI();
    });
}

void Scene::broadcastApplicationPause(bool paused) {
    // No test of started_ here or in the quit broadcast: components that are awake but not yet
    // started are told as well.
    forEachActiveComponent([paused](Component& c) { c.onApplicationPause(paused); });
}

void Scene::broadcastApplicationQuit() {
    forEachActiveComponent([](Component& c) { c.onApplicationQuit(); });
}

void Scene::frame() {
    // Brings in objects created since the last frame, so they start and update in this one.
    // Objects created during the passes join at the closing flush and start next frame.
    flush();
    startPass();
    updatePass();
    coroutinePass();
    lateUpdatePass();
    flush();
}

// ---------------------------------------------------------------- timed sequences

CoroutineHandle Scene::startCoroutine(GameObject& owner, Task task, const Component* by) {
    // The coroutine frame now belongs to the scene, so each way out must destroy it or store it in
    // a sequence.
    Task::Handle h = task.release();
    if (!h) return {};
    if (owner.isRemoved()) {
        h.destroy();
        return {};
    }
    uint32_t index;
    if (!freeSequences_.empty()) {
        index = freeSequences_.back();
        freeSequences_.pop_back();
    } else {
        index = static_cast<uint32_t>(sequences_.size());
        sequences_.emplace_back();
    }
    Sequence& s = sequences_[index];
    s.handle = h;
    s.owner = owner.handle();
    s.by = by;
    s.active = true;
    s.cancelled = false;
    // Made before the first run: if the sequence ends during it, the slot's generation moves on
    // and this handle correctly reports not running.
    CoroutineHandle result(index, s.generation);
    // Like a plain call, the sequence runs at once up to its first wait.
    int outer = runningSequence_;
    // Saved and restored around the run, because a running sequence may start another one.
    runningSequence_ = static_cast<int>(index);
    // Resumed through the local handle, since the body may start sequences and move the vector
    // that s refers to. afterResume looks the entry up again by index for the same reason.
    h.resume();
    runningSequence_ = outer;
    afterResume(index);
    return result;
}

void Scene::afterResume(uint32_t index) {
    Sequence& s = sequences_[index];
    if (!s.active) return;
    // A sequence cancelled during its own run is destroyed here, now that it has suspended.
    if (s.cancelled || s.handle.done()) {
        releaseSequence(index);
        return;
    }
    WaitRequest& w = s.handle.promise().wait;
    s.suspendedInPass = passCounter_;
    // A wait of 1.5 seconds begun at time 10 resumes at 11.5; a wait of 2 frames begun in frame
    // 100 resumes in frame 102. Other kinds of wait ignore both values.
    s.resumeAt = Time::time() + (w.kind == WaitRequest::Kind::Seconds ? w.seconds : 0.0);
    s.resumeFrame = Time::frameCount() + (w.kind == WaitRequest::Kind::Frames ? w.frames : 0);
}

void Scene::releaseSequence(uint32_t index) {
    Sequence& s = sequences_[index];
    if (!s.active) return;
    // A coroutine frame cannot be destroyed while its code is executing, so the request is only
    // noted.
    if (static_cast<int>(index) == runningSequence_) {
        s.cancelled = true;  // destroyed once it suspends
        return;
    }
    s.handle.destroy();
    s.handle = {};
    s.active = false;
    s.cancelled = false;
    s.owner.reset();
    s.by = nullptr;
    // Makes every handle to the finished sequence fail before the slot is offered for reuse.
    s.generation++;
    freeSequences_.push_back(index);
}

// Resumes each sequence whose wait is over, at most once per pass. Whether the owner is active or
// held by a pause is not looked at; only its removal ends the sequence.
void Scene::coroutinePass() {
    passCounter_++;
    double now = Time::time();
    int64_t frame = Time::frameCount();
    // Sequences started during the pass run from the next pass on.
    size_t count = sequences_.size();
    for (uint32_t i = 0; i < count; i++) {
        Sequence& s = sequences_[i];
        if (!s.active || s.cancelled) continue;
        // Catches a sequence started during this pass in a reused slot further on, which the fixed
        // count does not exclude. One started earlier in the frame carries the previous pass
        // number and may run now.
        if (s.suspendedInPass == passCounter_) continue;
        if (!s.owner.isValid()) {
            releaseSequence(i);
            continue;
        }
        GameObject* owner = s.owner.get();
        (void)owner;
        WaitRequest& w = s.handle.promise().wait;
        bool due = false;
        switch (w.kind) {
            case WaitRequest::Kind::None: due = true; break;
            case WaitRequest::Kind::Seconds: due = now + 1e-9 >= s.resumeAt; break;
            case WaitRequest::Kind::Frames: due = frame >= s.resumeFrame; break;
            // An empty condition counts as met, so the sequence cannot wait forever.
            case WaitRequest::Kind::Until: due = !w.until || w.until(); break;
        }
        if (!due) continue;
        // Emptied before resuming, so that whatever afterResume reads here was asked for during
        // this run.
        w = WaitRequest{};
        runningSequence_ = static_cast<int>(i);
        // Copied out because the body may start sequences, which can move s in memory.
        Task::Handle h = s.handle;
        h.resume();
        runningSequence_ = -1;
        afterResume(i);
    }
}

// True while the sequence waits as well as while it executes. A cancelled one counts as ended even
// if its frame still exists.
bool Scene::isCoroutineRunning(CoroutineHandle h) const {
    if (h.index() >= sequences_.size()) return false;
    const Sequence& s = sequences_[h.index()];
    return s.active && !s.cancelled && s.generation == h.generation();
}

void Scene::cancelCoroutine(CoroutineHandle h) {
    if (!isCoroutineRunning(h)) return;
    releaseSequence(h.index());
}

void Scene::cancelCoroutinesOf(const GameObject& owner) {
    for (uint32_t i = 0; i < sequences_.size(); i++) {
        Sequence& s = sequences_[i];
        // Ids are compared without resolving the owner, whose handle already fails when
        // markRemoved calls this.
        if (s.active && s.owner.id() == owner.id()) releaseSequence(i);
    }
}

void Scene::cancelCoroutinesOf(const Component& by) {
    for (uint32_t i = 0; i < sequences_.size(); i++) {
        Sequence& s = sequences_[i];
        // The component pointer is only compared, never followed. Sequences started without one
        // hold nullptr and never match.
        if (s.active && s.by == &by) releaseSequence(i);
    }
}

void Scene::reapCancelledSequences() {
    for (uint32_t i = 0; i < sequences_.size(); i++) {
        Sequence& s = sequences_[i];
        // Clears what other calls left behind: sequences marked cancelled and those whose owner is
        // gone. The one now running is left to afterResume.
        if (s.active && (s.cancelled || !s.owner.isValid()) && static_cast<int>(i) != runningSequence_) {
            s.cancelled = false;
            releaseSequence(i);
        }
    }
}

size_t Scene::runningCoroutines() const {
    size_t n = 0;
    for (auto& s : sequences_)
        if (s.active && !s.cancelled) n++;
    return n;
}

// ---------------------------------------------------------------- reload

void Scene::requestLoad(std::string sceneName, std::shared_ptr<const Json> document) {
    // A later request replaces an earlier one, name and document together, so a document is never
    // paired with another request's name.
    pendingLoad_ = std::move(sceneName);
    pendingDocument_ = std::move(document);
}

bool Scene::applyPendingLoad() {
    if (pendingLoad_.empty()) return false;
    // The request is taken out before any callback runs, so a load requested from onDestroy or
    // awake stays pending for the next call.
    std::string name = std::move(pendingLoad_);
    pendingLoad_.clear();
    std::shared_ptr<const Json> document = std::move(pendingDocument_);
    pendingDocument_.reset();
    // A scene built anew starts running; whoever paused the old one is gone with it.
    paused_ = false;
    // Walks copies, since an onDestroy may create objects and grow the lists. Children are left to
    // their root's removal, so those of a kept root stay.
    for (auto* list : {&live_, &joining_})
        for (GameObject* o : std::vector<GameObject*>(*list))
            if (!o->parent_ && !o->keepAcrossReloads_) markRemoved(o);
    timedRemovals_.clear();
    // Frees the old objects before the new ones are built, so their slots can be reused.
    flush();
    if (document) build(name, *document);
    else build(name);
    // Puts the new objects into live_ at once, ready for the next pass.
    flush();
    // True means a load was carried out, even if the file was unusable and build returned false.
    return true;
}

bool Scene::build(const std::string& sceneName) {
    auto j = loadJsonFile(Assets::path("scenes/" + sceneName + ".json"));
    if (!j) {
        Content::countError();
        Log::error("{}: expected an object with an \"objects\" list", Assets::path("scenes/" + sceneName + ".json"));
        return false;
    }
    return build(sceneName, *j);
}

// Adds to whatever the scene already holds; clearing the old objects is applyPendingLoad's work.
// The name and load count change only after the document has passed its check.
bool Scene::build(const std::string& sceneName, const Json& document) {
    std::string file = Assets::path("scenes/" + sceneName + ".json");
    const Json* j = &document;
    if (!j->is_object() || !j->contains("objects") || !(*j)["objects"].is_array()) {
        Content::countError();
        Log::error("{}: expected an object with an \"objects\" list", file);
        return false;
    }
    sceneName_ = sceneName;
    loadCount_++;
    BuildContext bc;
    std::vector<ObjectDesc> descs;
    // All descriptions are parsed before the first object is built.
    for (auto& o : (*j)["objects"]) descs.push_back(parseObjectDesc(o, file, ""));
    for (auto& desc : descs) buildObject(desc, nullptr, nullptr, bc, 0, desc.name);
    // Scene objects reach each other by path, so references resolve once all exist.
    for (auto& fn : bc.deferred) fn();
    // Awakening comes last, so an awake can already use its references to any object in the file.
    for (GameObject* b : bc.built)
        if (!b->isRemoved()) awakeObject(b);
    return true;
}

}  // namespace zv
