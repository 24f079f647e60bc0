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

    // An outline that every shape of this material wears (width in world units; 0: none): an outer ring
    // and an inner one between it and the shape, so that it reads on dark and on light ground alike.
    struct Outline {
        float width = 0;
        Color outer = Color::white();
        Color inner{0, 0, 0, 1};
    };
    const Outline& outline() const { return outline_; }
    void setOutline(const Outline& o) { outline_ = o; }

private:
    std::string name_;
    Color color_ = Color::white();
    Outline outline_;
};

namespace Materials {
// The material by name, created white on first use. The pointer stays valid for the whole program.
Material* get(const std::string& name);
// Loads initial colours from a JSON object {"name": "#RRGGBB", ...}; bad entries are logged and skipped.
void loadColors(const std::string& file);
}  // namespace Materials

}  // namespace zv
