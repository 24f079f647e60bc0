/*
 * Keeps a name-sorted map of factories and makes components from it on request; adding a name
 * again replaces its factory.
 */
#include "platform/scene/ComponentRegistry.h"

#include "platform/scene/Component.h"

#include <map>

namespace zv::ComponentRegistry {
namespace {
// Built on first use, so registrations run by static initialisers in other source files find it
// ready in whatever order they come.
std::map<std::string, Factory>& table() {
    static std::map<std::string, Factory> t;
    return t;
}
}  // namespace

bool add(const std::string& name, Factory factory) {
    table()[name] = std::move(factory);
    return true;
}

std::unique_ptr<Component> create(const std::string& name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : it->second();
}

bool contains(const std::string& name) { return table().count(name) != 0; }

std::vector<std::string> names() {
    std::vector<std::string> out;
    for (auto& [n, f] : table()) out.push_back(n);
    return out;
}

}  // namespace zv::ComponentRegistry
