#pragma once
// The direction cue of one-switch play, drawn on the square: a bright edge on the side the next jump
// goes to and an arrow beyond it, upright whatever the body's jump animation does. Draws nothing unless
// one-switch play is on.

#include "platform/graphics/Drawable.h"

namespace zv {

class OneSwitchCue : public Drawable {
    ZV_COMPONENT(OneSwitchCue)
public:
    void load(FieldReader& r) override;
    void draw(DrawList& list) override;

    // Which side it shows: the run's input, or false (left) without one.
    bool showsRight() const;

    float squareSize = 2.2f;     // the body's side, world units
    float edgeThickness = 0.35f; // the bright edge
    float arrowLength = 1.1f;
    float arrowWidth = 1.3f;
    float gap = 0.25f;           // between the body and the arrow
    float outline = 0.14f;       // the dark rim that keeps the cue visible on light bricks
    Color cueColor{1.0f, 0.92f, 0.3f, 1.0f};
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace zv
