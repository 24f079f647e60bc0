#pragma once
// Fades a material's alpha towards a target, keeping its colour, at one unit of alpha per duration
// seconds: every drawable that uses the material fades with it. The material is shared by the whole
// program, so its alpha starts at 0 when this starts and goes back to 0 when the app quits.

#include "platform/scene/Component.h"

namespace zv {

class Material;

class FadeIn : public Component {
    ZV_COMPONENT(FadeIn)
public:
    // Fields: material (a material's name), duration (seconds for a change of 1 in alpha, above 0).
    // Operations (scene wiring, animation events): fadeIn runs to 1, fadeOut to 0.
    void load(FieldReader& r) override;
    void awake() override;
    void start() override;
    void update() override;
    void onApplicationQuit() override;

    // Starts fading towards targetAlpha (0..1).
    void run(float targetAlpha);

    Material* material = nullptr;
    float duration = 1.0f;
    float targetAlpha = 0.0f;
    bool isFading = false;

private:
    void setAlpha(float a);
};

}  // namespace zv
