#pragma once
// The server's clocks, injected so that tests run on a clock they move themselves (SystemClock is the
// real one).

#include <cstdint>

namespace zv::server {

class Clock {
public:
    virtual ~Clock() = default;
    // UTC milliseconds since 1970: what the server stores as the time of a thing.
    virtual int64_t nowMs() = 0;
    // Milliseconds from an arbitrary start that never go back: what rates are measured on.
    virtual int64_t monotonicMs() = 0;
};

}  // namespace zv::server
