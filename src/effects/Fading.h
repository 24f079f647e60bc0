#pragma once
// The full-screen fade drawn over everything when the scene opens and before it reloads.

#include "platform/scene/Component.h"
#include "platform/core/Math.h"

namespace zv {

class Fading : public Component {
    ZV_COMPONENT(Fading)
public:
    void load(FieldReader& r) override;
    void onGUI() override;

    // Starts a fade: direction -1 clears the overlay, +1 covers the screen. Returns speed.
    float beginFade(int direction, float speed);

    Color fadeColor = Color::black();  // the overlay's colour (a plain colour needs no texture)
    float fadeSpeed = 0.8f;
    int drawDepth = -1000;
    float alpha = 1.0f;
    int fadeDir = 0;
};

}  // namespace zv
