#pragma once
// The floating "+n" over a collected diamond.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <vector>

namespace zv {

class Drawable;

// Rises and fades, then removes its object.
class FloatingText : public Component {
    ZV_COMPONENT(FloatingText)
public:
    void load(FieldReader& r) override;
    void update() override;

    float rise = 3.0f;      // units per second
    float lifetime = 0.8f;  // seconds

private:
    float age_ = 0;
    // Its texts and pictures, found on the first frame (they live and go with it).
    std::vector<Ref<Drawable>> drawables_;
    bool drawablesFound_ = false;
};

}  // namespace zv
