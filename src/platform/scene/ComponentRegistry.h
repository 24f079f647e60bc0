#pragma once
// Component types by name, so that templates can name the components they carry.
//
//   // in SquareController.cpp
//   ZV_REGISTER_COMPONENT(SquareController)

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zv {

class Component;

namespace ComponentRegistry {
using Factory = std::function<std::unique_ptr<Component>()>;
bool add(const std::string& name, Factory factory);
// A new component of the named type, or nullptr for an unknown name.
std::unique_ptr<Component> create(const std::string& name);
bool contains(const std::string& name);
std::vector<std::string> names();
}  // namespace ComponentRegistry

}  // namespace zv

#define ZV_REGISTER_COMPONENT(Type)                                                                    \
    namespace {                                                                                        \
    [[maybe_unused]] const bool zvRegistered_##Type =                                                  \
        ::zv::ComponentRegistry::add(Type::TYPE_NAME, [] { return std::make_unique<Type>(); });       \
    }
