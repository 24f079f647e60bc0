#pragma once
// The floating "+n" over a collected diamond.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <vector>

namespace zv {

class Drawable;
class TextRenderer;

// Rises and fades, then removes its object. It keeps out of the square's way: the square climbs faster
// than any text rises, so when its body (and a margin of clearance) comes over one of the texts, the
// text is pushed aside, to the side it lies on, and stays where it was pushed.
class FloatingText : public Component {
    ZV_COMPONENT(FloatingText)
public:
    void load(FieldReader& r) override;
    void awake() override;
    void update() override;
    // After the square's jump has moved it for the frame.
    void lateUpdate() override;

    float rise = 3.0f;       // units per second
    float lifetime = 0.8f;   // seconds
    float clearance = 0.3f;  // units kept between a text and the square's body

private:
    void keepClearOfSquare();

    float age_ = 0;
    float side_ = 0;  // the way it was last pushed: -1 left, 1 right, 0 never
    // Its texts and pictures, found on the first frame (they live and go with it).
    void find();
    std::vector<Ref<Drawable>> drawables_;
    std::vector<Ref<TextRenderer>> texts_;
    bool found_ = false;
};

}  // namespace zv
