/*
 * Keeps the list current through hooks on the scene, matching components with dynamic_cast; the
 * hooks hold this list's address, so it must not move.
 */
#include "platform/graphics/DrawableList.h"

#include "platform/graphics/Drawable.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace zv {

void DrawableList::follow(Scene& scene) {
    scene.addAttachHook([this](Component& c) {
        if (auto* d = dynamic_cast<Drawable*>(&c)) items_.push_back(d);
    });
    scene.addDetachHook([this](Component& c) {
        if (auto* d = dynamic_cast<Drawable*>(&c)) std::erase(items_, d);
    });
}

}  // namespace zv
