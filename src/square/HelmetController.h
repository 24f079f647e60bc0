#pragma once
// The helmet the square wears: intact while it has hits left, then two halves that fly apart and fade.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <string>

namespace zv {

class SpriteRenderer;
class Rigidbody2D;

class HelmetController : public Component {
    ZV_COMPONENT(HelmetController)
public:
    void load(FieldReader& r) override;
    void update() override;

    // The look's pictures for the intact helmet and its two halves (asset paths; an empty one keeps the
    // drawn shape).
    void setSprites(const std::string& shield, const std::string& shieldChunk1, const std::string& shieldChunk2);
    void hide();
    void collideSound();
    // Breaks the helmet: the halves are pushed apart and fade out in one second.
    void destruct();

    ObjectHandle spriteContainer;
    ObjectHandle fragmentsContainer;
    Ref<Rigidbody2D> fragmentLeft;
    Ref<Rigidbody2D> fragmentRight;
    Ref<SpriteRenderer> shieldImage;
    Ref<SpriteRenderer> shieldChunk1Image;
    Ref<SpriteRenderer> shieldChunk2Image;
    bool destroy = false;
    float fragmentAlpha = 1.0f;
};

}  // namespace zv
