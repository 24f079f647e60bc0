#pragma once
// A list of subscribers called when something happens. Each subscription belongs to an object and ends
// when that object is removed (or the scene reloaded), so a subscriber never outlives what it serves.
//
// emit() may be called from a subscriber; subscriptions made during an emit hear the next one, and one
// whose owner goes during an emit is not called again.

#include "platform/scene/Handle.h"

#include <functional>
#include <utility>
#include <vector>

namespace zv {

template <typename... Args>
class Signal {
public:
    // Calls fn on every emit while owner lives. An owner may subscribe more than once.
    void subscribe(ObjectHandle owner, std::function<void(Args...)> fn) {
        subscribers_.push_back({owner, std::move(fn)});
    }
    // Ends every subscription of owner.
    void unsubscribe(ObjectHandle owner) {
        for (auto& s : subscribers_)
            if (s.owner == owner) s.owner.reset();
        if (emitting_ == 0) prune();
    }
    void emit(Args... args) {
        emitting_++;
        const size_t count = subscribers_.size();
        for (size_t k = 0; k < count; k++) {
            // Copied: a subscriber may subscribe (and so move the list) while it runs.
            if (!subscribers_[k].owner.isValid()) continue;
            auto fn = subscribers_[k].fn;
            fn(args...);
        }
        if (--emitting_ == 0) prune();
    }
    // Live subscriptions.
    size_t size() const {
        size_t n = 0;
        for (auto& s : subscribers_)
            if (s.owner.isValid()) n++;
        return n;
    }

private:
    struct Subscriber {
        ObjectHandle owner;
        std::function<void(Args...)> fn;
    };
    void prune() {
        std::erase_if(subscribers_, [](const Subscriber& s) { return !s.owner.isValid(); });
    }
    std::vector<Subscriber> subscribers_;
    int emitting_ = 0;
};

}  // namespace zv
