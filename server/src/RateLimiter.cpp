/*
 * Refills buckets lazily: no timer runs, a call to take adds what the time since the key's last
 * call has earned, then spends one token if a whole one is there. sweep takes no lock itself and
 * relies on take holding the mutex.
 */
#include "RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace zv::server {

bool RateLimiter::take(const std::string& key, int64_t nowMs, int* retryAfterSeconds) {
    if (perSecond_ <= 0) return true;
    std::lock_guard lock(mutex_);
    sweep(nowMs);
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, nowMs});
    Bucket& b = it->second;
    if (!fresh) {
        // A time earlier than the stored one counts as no time passed, so it cannot take tokens
        // away.
        double elapsed = static_cast<double>(std::max<int64_t>(0, nowMs - b.atMs)) / 1000.0;
        b.tokens = std::min(burst_, b.tokens + elapsed * perSecond_);
        b.atMs = nowMs;
    }
    if (b.tokens >= 1.0) {
        b.tokens -= 1.0;
        return true;
    }
    // With 0.25 tokens left at 0.5 a second, 0.75 / 0.5 = 1.5 is rounded up to 2 seconds.
    if (retryAfterSeconds) *retryAfterSeconds = std::max(1, static_cast<int>(std::ceil((1.0 - b.tokens) / perSecond_)));
    return false;
}

void RateLimiter::sweep(int64_t nowMs) {
    // Once a minute, forget the buckets that would be full by now anyway.
    if (nowMs - lastSweepMs_ < 60'000) return;
    lastSweepMs_ = nowMs;
    // A burst of 60 at 10 a second refills within 6000 ms; a bucket idle that long equals a new
    // one, so dropping it changes no answer.
    int64_t fullAfterMs = static_cast<int64_t>(std::ceil(burst_ / perSecond_ * 1000.0));
    std::erase_if(buckets_, [&](const auto& kv) { return nowMs - kv.second.atMs >= fullAfterMs; });
}

size_t RateLimiter::trackedKeys() const {
    std::lock_guard lock(mutex_);
    return buckets_.size();
}

}  // namespace zv::server
