#pragma once
// Fades the text of its object out (its TextRenderer's alpha, by one unit per fraction seconds) and
// removes the object once the text is gone: floating texts that leave by themselves.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zv {

class TextRenderer;

class FadeOut : public Component {
    ZV_COMPONENT(FadeOut)
public:
    // Fields: fraction (seconds for a change of 1 in alpha, above 0).
    void load(FieldReader& r) override;
    void start() override;
    void update() override;

    Ref<TextRenderer> textMesh;
    float fraction = 4.0f;
};

}  // namespace zv
