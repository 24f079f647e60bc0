/*
 * Loads a group's settings and changes its alpha, either at once or through a tween.
 */
#include "platform/ui/UiGroup.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace zv {

ZV_REGISTER_COMPONENT(UiGroup)

void UiGroup::load(FieldReader& r) {
    float a = alpha_;
    r.read("alpha", a);
    // A value outside the range is reported and the previous alpha stays.
    if (a >= 0 && a <= 1) alpha_ = a;
    else r.error("alpha", "a number from 0 to 1");
    r.read("interactable", interactable);
    r.read("blocksRaycasts", blocksRaycasts);
}

void UiGroup::setColor(Color c) { alpha_ = clamp01(c.a); }

Tween UiGroup::fade(float to, float seconds, Ease ease) {
    // The callback looks the group up again at each step, so a step after the group is gone does
    // nothing.
    Ref<UiGroup> self = this;
    return Tween::value(handle(), alpha_, to, seconds, [self](float v) {
        if (UiGroup* g = self.get()) g->setAlpha(v);
    }, ease);
}

}  // namespace zv
