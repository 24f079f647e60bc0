#include "pickups/FloatingText.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/graphics/Drawable.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace zv {

ZV_REGISTER_COMPONENT(FloatingText)

void FloatingText::load(FieldReader& r) {
    r.read("rise", rise);
    r.read("lifetime", lifetime);
}

void FloatingText::update() {
    age_ += Time::deltaTime();
    transform().translate({0, rise * Time::deltaTime(), 0});
    float a = std::max(0.0f, 1.0f - age_ / std::max(0.01f, lifetime));
    if (!drawablesFound_) {
        std::vector<Drawable*> found;
        gameObject().getComponentsInChildren(found);
        drawables_.assign(found.begin(), found.end());
        drawablesFound_ = true;
    }
    for (Ref<Drawable>& r : drawables_)
        if (Drawable* d = r.get()) d->setColor(d->color().withAlpha(a));
    if (age_ >= lifetime) gameObject().scene().destroy(&gameObject());
}

}  // namespace zv
