#pragma once
// Shared materials: a named colour that many drawables use. Changing a material's colour changes every
// object that uses it, at once (the palette blend recolours the world this way).

#include "platform/core/Math.h"

#include <string>

namespace zv {

class Material {
public:
    explicit Material(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }

private:
    std::string name_;
    Color color_ = Color::white();
};

namespace Materials {
// The material by name, created white on first use. The pointer stays valid for the whole program.
Material* get(const std::string& name);
// Loads initial colours from a JSON object {"name": "#RRGGBB", ...}; bad entries are logged and skipped.
void loadColors(const std::string& file);
}  // namespace Materials

}  // namespace zv
