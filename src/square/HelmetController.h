#pragma once
// The helmet the square wears: intact while it has hits left, then two halves that fly apart and fade.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zv {

class SpriteRenderer;
class Rigidbody2D;

class HelmetController : public Component {
    ZV_COMPONENT(HelmetController)
public:
    void load(FieldReader& r) override;
    void update() override;

    void hide();
    // Breaks the helmet: the halves are pushed apart and fade out in one second.
    void destruct();

    ObjectHandle spriteContainer;
    ObjectHandle fragmentsContainer;
    Ref<Rigidbody2D> fragmentLeft;
    Ref<Rigidbody2D> fragmentRight;
    Ref<SpriteRenderer> shieldChunk1Image;
    Ref<SpriteRenderer> shieldChunk2Image;
    bool destroy = false;
    float fragmentAlpha = 1.0f;
};

}  // namespace zv
