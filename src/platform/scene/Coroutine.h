#pragma once
// Timed sequences: C++20 coroutines run on the main thread by the scene's scheduler.
//
//   Task GameController::restartSequence() {
//       co_await waitSeconds(1.0f / 3.0f);
//       Scene::active()->requestLoad("game");
//   }
//   startCoroutine(restartSequence());
//
// A sequence belongs to an object: it is destroyed, wherever it waits, when that object is removed or
// the scene reloads. Member-function coroutines may use `this` freely for that reason; a lambda
// coroutine must not capture anything that can die before its owner.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace zv {

// What a suspended sequence waits for.
struct WaitRequest {
    enum class Kind { None, Seconds, Frames, Until } kind = Kind::None;
    double seconds = 0;
    int frames = 0;
    std::function<bool()> until;
};

class Task {
public:
    struct promise_type {
        WaitRequest wait;
        Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // Suspended at the start, so that the scheduler owns the first resume.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (h_) h_.destroy();
    }
    // Hands the coroutine frame to the scheduler.
    Handle release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

namespace detail {
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) { h.promise().wait = std::move(request); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits the given seconds of game time.
inline detail::WaitAwaiter waitSeconds(float seconds) {
    return {WaitRequest{WaitRequest::Kind::Seconds, seconds, 0, {}}};
}
// Waits until the next frame (the sequence resumes after the next frame's updates).
inline detail::WaitAwaiter nextFrame() { return {WaitRequest{WaitRequest::Kind::Frames, 0, 1, {}}}; }
// Waits until the predicate is true; checked once a frame. What it captures must be trivially
// destructible (pointers, numbers): GCC 12 destroys the temporaries of a co_await's operand twice, so a
// captured shared_ptr would be released twice. Keep such a value in the sequence and capture its address.
template <typename Predicate>
detail::WaitAwaiter waitUntil(Predicate predicate) {
    static_assert(std::is_trivially_destructible_v<Predicate>,
                  "waitUntil: capture pointers, not owners (GCC 12 destroys this temporary twice)");
    return {WaitRequest{WaitRequest::Kind::Until, 0, 0, std::function<bool()>(std::move(predicate))}};
}

// Names a running sequence so that it can be cancelled; stale handles are harmless.
class CoroutineHandle {
public:
    CoroutineHandle() = default;
    CoroutineHandle(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
    bool isRunning() const;
    void cancel();
    uint32_t index() const { return index_; }
    uint32_t generation() const { return generation_; }

private:
    uint32_t index_ = UINT32_MAX;
    uint32_t generation_ = 0;
};

}  // namespace zv
