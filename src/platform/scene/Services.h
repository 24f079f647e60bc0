#pragma once
// A registry of services by type: the scene keeps one for the components others need to find (the run,
// the audio manager, the wallet, ...), the app one for the services that are not scene objects.
//
// Two lifetimes, one rule each when a second service of a type is registered while the first is live:
// - Scene: the later registration replaces the earlier (a reloaded scene brings its own copy, and the
//   earlier one is on its way out).
// - Session: the first stays; add() refuses the later one (Scene::addService also removes its object).
//   A session service outlives reloads.
// A registration made with an owner ends when that object is removed: a lookup never returns a service
// whose object has gone, so nothing dangles after a removal or a reload.

#include "platform/scene/Handle.h"

#include <cstddef>
#include <typeinfo>
#include <vector>

namespace zv {

class Services {
public:
    enum class Lifetime { Scene, Session };

    Services() = default;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // Registers service as the T. owner: the object whose removal ends the registration (empty: until
    // remove()). False when a Session service of that type is already live (the earlier one stays).
    template <typename T>
    bool add(T& service, ObjectHandle owner = {}, Lifetime lifetime = Lifetime::Scene) {
        Entry& e = slot(typeId<T>());
        if (e.ptr && live(e) && e.ptr != &service && (lifetime == Lifetime::Session || e.lifetime == Lifetime::Session))
            return false;
        e = Entry{&service, owner, owner.id() != ObjectId{}, lifetime};
        return true;
    }
    // Ends service's registration; another service registered since under T is left alone.
    template <typename T>
    void remove(const T& service) {
        size_t id = typeId<T>();
        if (id < entries_.size() && entries_[id].ptr == &service) entries_[id] = Entry{};
    }
    // The T registered, or nullptr.
    template <typename T>
    T* find() const {
        size_t id = typeId<T>();
        if (id >= entries_.size()) return nullptr;
        const Entry& e = entries_[id];
        return e.ptr && live(e) ? static_cast<T*>(e.ptr) : nullptr;
    }
    // The T registered, for callers that cannot do without it: a missing service is logged, and in a
    // debug build it stops the program there.
    template <typename T>
    T* require() const {
        T* s = find<T>();
        if (!s) missing(typeid(T).name());
        return s;
    }
    void clear() { entries_.clear(); }
    // Logs that a service was required with no scene to hold it (and stops a debug build there).
    static void missingScene(const char* type);

private:
    struct Entry {
        void* ptr = nullptr;
        ObjectHandle owner;
        bool owned = false;
        Lifetime lifetime = Lifetime::Scene;
    };
    static bool live(const Entry& e) { return !e.owned || e.owner.isValid(); }
    Entry& slot(size_t id) {
        if (id >= entries_.size()) entries_.resize(id + 1);
        return entries_[id];
    }
    static size_t nextTypeId();
    static void missing(const char* type);
    // A small dense number per type, the same in every translation unit.
    template <typename T>
    static size_t typeId() {
        static const size_t id = nextTypeId();
        return id;
    }

    std::vector<Entry> entries_;
};

// The registry of the active scene (the one handles resolve against), or nullptr without one.
Services* activeSceneServices();

// The active scene's service T, or nullptr (no scene, or nothing registered as T).
template <typename T>
T* findService() {
    Services* s = activeSceneServices();
    return s ? s->find<T>() : nullptr;
}

// The active scene's service T, where the caller cannot do without it: a missing one is logged (and stops
// a debug build there).
template <typename T>
T* requireService() {
    Services* s = activeSceneServices();
    if (!s) Services::missingScene(typeid(T).name());
    return s ? s->require<T>() : nullptr;
}

}  // namespace zv
