#pragma once
// Named pools of ready-made objects (bullets, sparks, coins): instances of one template kept inactive
// until spawned, so that a busy moment instantiates nothing.
//
//   ObjectPool::create("spark", *Templates::find("Spark"), 16);
//   ObjectPool::find("spark")->spawn(hitPoint);   // later: spark->setActive(false) gives it back
//
// A pool is a component on its own object ("Pool <name>"), and its instances are that object's
// children. The registry holds only live pools: a pool leaves it when its object is removed, so a reload
// (which removes the object unless it is kept across reloads) leaves nothing behind. Keep a pool across
// frames as a Ref<ObjectPool>, or look it up by name. Deactivating the pool's object hides every
// instance, spawned or not.
//
// Template fields, for a pool authored in a scene: "name", "template", "count".

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/core/Math.h"
#include "platform/scene/Template.h"

#include <optional>
#include <string>
#include <vector>

namespace zv {

class GameObject;

class ObjectPool : public Component {
    ZV_COMPONENT(ObjectPool)

public:
    // A pool of count inactive instances of t, on a new object under parent (or at the top level), in
    // the active scene. A registered pool of the same name is replaced, with a warning. nullptr, after a
    // log line, without a scene.
    static ObjectPool* create(const std::string& name, const Template& t, int count, GameObject* parent = nullptr);
    // The live pool of that name, or nullptr. Do not keep the pointer across frames.
    static ObjectPool* find(const std::string& name);
    static size_t registeredCount();

    // A free instance moved to position (world) and activated, or a new one when every instance is in
    // use. nullptr, after a log line, when the pool has no template or it cannot be built.
    // An instance is free again once it is deactivated (setActive(false)); no call back is needed.
    GameObject* spawn(Vec3 position);

    const std::string& poolName() const { return name_; }
    // Instances still alive, in use or free (instances removed by others no longer count).
    size_t size() const;
    size_t activeCount() const;
    size_t freeCount() const { return size() - activeCount(); }

    static constexpr int MAX_COUNT = 10000;

    void load(FieldReader& r) override;
    void awake() override;
    void onDestroy() override;

private:
    void setUp(const std::string& name, const Template& t, int count);
    GameObject* grow(Vec3 position);
    void dropRemoved();

    std::string name_;
    std::optional<Template> template_;  // a copy, inactive at its root: a stale Template cannot dangle here
    int prefill_ = 0;
    bool registered_ = false;
    std::vector<ObjectHandle> objects_;
};

}  // namespace zv
