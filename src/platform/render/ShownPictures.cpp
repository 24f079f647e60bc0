/*
 * Stores copies of pictures by name, each stamped from one rising counter, so that a renderer can
 * tell when its texture is out of date.
 */
#include "platform/render/ShownPictures.h"

#include <unordered_map>

namespace zv::ShownPictures {
namespace {
struct Entry {
    Picture picture;
    uint64_t version = 0;
};
std::unordered_map<std::string, Entry>& entries() {
    static std::unordered_map<std::string, Entry> e;
    return e;
}
// Starting at 1 keeps a fresh slot's version 0 distinct; clear() does not restart it.
uint64_t nextVersion = 1;
}  // namespace

void set(const std::string& name, const Picture& picture) { entries()[name] = Entry{picture, nextVersion++}; }

const Picture* find(const std::string& name, uint64_t& version) {
    auto it = entries().find(name);
    if (it == entries().end() || it->second.picture.empty()) return nullptr;
    version = it->second.version;
    return &it->second.picture;
}

void clear() { entries().clear(); }

}  // namespace zv::ShownPictures
