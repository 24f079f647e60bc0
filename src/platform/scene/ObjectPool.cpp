/*
 * Reuses instances of a template in place of building and removing them. A pool gets its name,
 * template and count from create or load, and awake then registers it under that name and builds
 * the first instances, inactive. spawn hands out an inactive instance or grows the pool;
 * deactivating an object is what makes it available again. The registry holds plain pointers that
 * it does not own, so onDestroy has to take the pool out.
 */
#include "platform/scene/ObjectPool.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <map>

namespace zv {

ZV_REGISTER_COMPONENT(ObjectPool)

namespace {

std::map<std::string, ObjectPool*, std::less<>>& registry() {
    static std::map<std::string, ObjectPool*, std::less<>> pools;
    return pools;
}

// The template with its root inactive, so that prefilled instances wake without being enabled.
Template inactiveCopy(const Template& t) {
    ObjectDesc root = t.root();
    root.active = false;
    return Template(t.name(), std::move(root));
}

int checkedCount(int count, const std::string& name) {
    // Out-of-range counts are pulled to the nearest limit with a warning: -3 becomes 0.
    int c = std::clamp(count, 0, ObjectPool::MAX_COUNT);
    if (c != count) Log::warn("pool '{}': count {} out of range, using {}", name, count, c);
    return c;
}

}  // namespace

ObjectPool* ObjectPool::create(const std::string& name, const Template& t, int count, GameObject* parent) {
    Scene* scene = Scene::active();
    if (!scene) {
        Log::error("pool '{}': no active scene to create it in", name);
        return nullptr;
    }
    if (parent && parent->isRemoved()) parent = nullptr;
    GameObject* holder = scene->createObject("Pool " + name, parent);
    auto* pool = holder->addComponent<ObjectPool>();
    pool->name_ = name;
    pool->template_.emplace(inactiveCopy(t));
    pool->prefill_ = checkedCount(count, name);
    pool->awake();  // addComponent woke it before it knew what to hold
    return pool;
}

ObjectPool* ObjectPool::find(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}

size_t ObjectPool::registeredCount() { return registry().size(); }

void ObjectPool::load(FieldReader& r) {
    r.read("name", name_);
    const Template* t = nullptr;
    r.readTemplate("template", t);
    if (t) template_.emplace(inactiveCopy(*t));
    // Read into a local so that a number out of range leaves prefill_ as it was.
    int count = prefill_;
    r.read("count", count);
    if (count < 0 || count > MAX_COUNT) r.error("count", fmt::format("a whole number from 0 to {}", MAX_COUNT));
    else prefill_ = count;
    if (name_.empty()) r.error("name", "the pool's name (text)");
}

void ObjectPool::awake() {
    // Lets awake be called more than once: a pool without a name or template waits for a later
    // call, and a registered one is not filled twice.
    if (registered_ || name_.empty() || !template_) return;
    auto& pools = registry();
    if (auto it = pools.find(name_); it != pools.end() && it->second != this) {
        Log::warn("pool '{}': a pool of that name already exists; the new one replaces it", name_);
        // The replaced pool keeps its objects but can no longer be found by name. Clearing its
        // flag makes its onDestroy leave the registry alone.
        it->second->registered_ = false;
    }
    pools[name_] = this;
    registered_ = true;
    Vec3 at = transform().position();
    for (int i = 0; i < prefill_; i++)
        if (!grow(at)) break;
}

void ObjectPool::onDestroy() {
    if (!registered_) return;
    auto& pools = registry();
    // The entry is erased only if it still points to this pool, so that a newer pool of the same
    // name stays registered.
    if (auto it = pools.find(name_); it != pools.end() && it->second == this) pools.erase(it);
    registered_ = false;
}

GameObject* ObjectPool::grow(Vec3 position) {
    if (!template_) return nullptr;
    GameObject* o = gameObject().scene().instantiate(*template_, position, &gameObject());
    if (!o) {
        Log::error("pool '{}': could not build an instance of template '{}'", name_, template_->name());
        return nullptr;
    }
    // Kept as a handle, because an instance may be removed from the scene while the pool still
    // lists it.
    objects_.push_back(o->handle());
    return o;
}

void ObjectPool::dropRemoved() {
    std::erase_if(objects_, [](const ObjectHandle& h) { return !h.isValid(); });
}

GameObject* ObjectPool::spawn(Vec3 position) {
    if (!template_) {
        Log::error("pool '{}': no template to spawn from", name_);
        return nullptr;
    }
    // Has to come before the loop, which uses h.get() without testing for nullptr.
    dropRemoved();
    for (const ObjectHandle& h : objects_) {
        GameObject* o = h.get();
        if (o->activeSelf()) continue;
        // Placed before it wakes, so that its onEnable sees where it is.
        o->transform().setPosition(position);
        o->setActive(true);
        return o;
    }
    // The prefill count is no upper limit: with all instances in use, a pool of 5 grows to 6. The
    // new one is built inactive, so it too is in place before it is enabled.
    GameObject* o = grow(position);
    if (o) o->setActive(true);
    return o;
}

size_t ObjectPool::size() const {
    return static_cast<size_t>(std::count_if(objects_.begin(), objects_.end(), [](const ObjectHandle& h) { return h.isValid(); }));
}

// Counts by the object's own flag, the same test spawn uses, so an instance in use still counts
// while a parent is inactive.
size_t ObjectPool::activeCount() const {
    return static_cast<size_t>(std::count_if(objects_.begin(), objects_.end(), [](const ObjectHandle& h) {
        GameObject* o = h.get();
        return o && o->activeSelf();
    }));
}

}  // namespace zv
