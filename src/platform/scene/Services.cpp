/*
 * Numbers service types in order of first use, from an atomic counter, and reports a required
 * service that was not found: the error is logged before the assert, which NDEBUG builds skip.
 */
#include "platform/scene/Services.h"

#include "platform/core/Log.h"

#include <atomic>
#include <cassert>

namespace zv {

size_t Services::nextTypeId() {
    static std::atomic<size_t> next{0};
    return next++;
}

void Services::missing(const char* type) {
    Log::error("services: nothing is registered as {}", type);
    assert(!"a required service is missing");
}

void Services::missingScene(const char* type) {
    Log::error("services: {} was asked for with no scene", type);
    assert(!"a required service is missing");
}

}  // namespace zv
