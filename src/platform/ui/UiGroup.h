#pragma once
// Opacity and interaction for a whole part of the interface: alpha multiplies everything drawn on its
// object and below; not interactable greys and disables the buttons below; not blocking raycasts lets
// the pointer through all of it. A Tintable, so Tween::fade and animations drive its alpha (and nothing
// else: the widgets' own colours stay as authored).
//
//   popup->getComponent<UiGroup>()->fade(0, 0.25f).onComplete([h = popup->handle()] { h->setActive(false); });

#include "platform/scene/Component.h"
#include "platform/core/Easing.h"
#include "platform/scene/Tintable.h"
#include "platform/scene/Tween.h"

namespace zv {

class UiGroup : public Component, public Tintable {
    ZV_COMPONENT(UiGroup)
public:
    bool interactable = true;
    bool blocksRaycasts = true;

    // Fields: alpha (0..1), interactable, blocksRaycasts.
    void load(FieldReader& r) override;

    // White with the group's alpha; setting a colour keeps only its alpha (clamped to 0..1).
    Color color() const override { return {1, 1, 1, alpha_}; }
    void setColor(Color c) override;
    // Tweens the alpha to `to` over seconds of game time; the tween ends with the group's object.
    Tween fade(float to, float seconds, Ease ease = Ease::outQuad);

private:
    float alpha_ = 1;
};

}  // namespace zv
