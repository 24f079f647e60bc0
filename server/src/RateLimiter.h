#pragma once
// Token buckets by key (a token's hash, a client's address): each holds up to `burst` requests and
// refills at `perSecond`; a request finding its bucket empty is refused (429). Buckets full again are
// dropped, so the table holds only the keys seen lately. Safe from several threads.

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace zv::server {

class RateLimiter {
public:
    // perSecond 0 lets everything through; a bucket holds one request at least.
    RateLimiter(double perSecond, double burst) : perSecond_(perSecond), burst_(burst < 1 ? 1 : burst) {}

    // Takes one request from key's bucket at nowMs (a monotonic time); false when it is empty, with
    // *retryAfterSeconds (when given) the whole seconds until one is there again.
    bool take(const std::string& key, int64_t nowMs, int* retryAfterSeconds = nullptr);
    size_t trackedKeys() const;

private:
    struct Bucket {
        double tokens;
        int64_t atMs;
    };
    void sweep(int64_t nowMs);

    double perSecond_;
    double burst_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    int64_t lastSweepMs_ = 0;
};

}  // namespace zv::server
