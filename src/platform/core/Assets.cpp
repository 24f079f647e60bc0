/*
 * Keeps the assets folder in one function-local static, filled on first use, and prefixes it to
 * relative paths.
 */
#include "platform/core/Assets.h"

#include <cstdlib>

namespace zv::Assets {
namespace {
std::string& rootRef() {
    static std::string r = [] {
        // A variable that is set but empty counts as unset.
        if (const char* env = std::getenv("ZORVANE_ASSETS"); env && *env) return std::string(env);
        return std::string(ZORVANE_ASSETS_DIR);
    }();
    return r;
}
}  // namespace

const std::string& root() { return rootRef(); }
void setRoot(std::string dir) { rootRef() = std::move(dir); }
std::string path(const std::string& relative) { return rootRef() + "/" + relative; }

}  // namespace zv::Assets
