/*
 * Reads the standard library's clocks as whole milliseconds, dropping any fraction.
 */
#include "SystemClock.h"

#include <chrono>

namespace zv::server {

int64_t SystemClock::nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::monotonicMs() {
    using namespace std::chrono;
    // The starting point is unspecified, so only differences between readings mean anything.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace zv::server
