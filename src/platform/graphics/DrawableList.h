#pragma once
// A scene's drawables in the order they were attached (removed ones leave at the flush that destroys
// them). Cameras draw from this list, so its order is the "creation order" of Drawable.h. The scene sits
// below the drawing layer and cannot tell a drawable from another component: the list listens to its
// attach and detach hooks instead.

#include <vector>

namespace zv {

class Drawable;
class Scene;

class DrawableList {
public:
    DrawableList() = default;
    DrawableList(const DrawableList&) = delete;
    DrawableList& operator=(const DrawableList&) = delete;

    // Follows scene from now on; call it before the scene's first object. The list must outlive the scene.
    void follow(Scene& scene);
    const std::vector<Drawable*>& items() const { return items_; }

private:
    std::vector<Drawable*> items_;
};

}  // namespace zv
