/*
 * Moves and fades a floating text for its lifetime, and shoves it sideways out of the square's
 * way. Each frame update lifts the object and sets its alpha, then lateUpdate compares the texts'
 * boxes with the square's and moves the whole object. Both work on child handles gathered once by
 * find, so children added later are not seen.
 */
#include "pickups/FloatingText.h"

#include "platform/graphics/Camera.h"
#include "platform/graphics/Drawable.h"
#include "platform/graphics/SpriteRenderer.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/core/Time.h"
#include "run/RunContext.h"
#include "square/SquareController.h"
#include "square/SquareSprite.h"

#include <algorithm>
#include <cmath>

namespace zv {

ZV_REGISTER_COMPONENT(FloatingText)

namespace {

struct Box {
    float x0, y0, x1, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    float centerX() const { return (x0 + x1) * 0.5f; }
};

Box boxAround(const Vec2 (&c)[4]) {
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vec2& p : c) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

}  // namespace

void FloatingText::load(FieldReader& r) {
    r.read("rise", rise);
    r.read("lifetime", lifetime);
    r.read("clearance", clearance);
}

// Clears the square at once, so that the text does not start on top of it.
void FloatingText::awake() { keepClearOfSquare(); }

void FloatingText::update() {
    age_ += Time::deltaTime();
    transform().translate({0, rise * Time::deltaTime(), 0});
    // With lifetime 0.8, an age of 0.2 gives alpha 0.75; the floor of 0.01 avoids dividing by
    // zero.
    float a = std::max(0.0f, 1.0f - age_ / std::max(0.01f, lifetime));
    find();
    for (Ref<Drawable>& r : drawables_)
        if (Drawable* d = r.get()) d->setColor(d->color().withAlpha(a));
    if (age_ >= lifetime) gameObject().scene().destroy(&gameObject());
}

void FloatingText::lateUpdate() { keepClearOfSquare(); }

void FloatingText::find() {
    if (found_) return;
    found_ = true;
    std::vector<Drawable*> drawables;
    gameObject().getComponentsInChildren(drawables);
    drawables_.assign(drawables.begin(), drawables.end());
    std::vector<TextRenderer*> texts;
    gameObject().getComponentsInChildren(texts);
    texts_.assign(texts.begin(), texts.end());
}

void FloatingText::keepClearOfSquare() {
    RunContext* run = findService<RunContext>();
    SquareController* square = run ? run->getSquare() : nullptr;
    SquareSprite* sprite = square ? square->sprite() : nullptr;
    const SpriteRenderer* body = sprite ? sprite->spriteRenderer.get() : nullptr;
    // A square that is hidden or fully transparent pushes nothing.
    if (!body || !body->isActiveAndEnabled() || body->drawnColor().a <= 0.0f) return;
    Vec2 c[4];
    body->corners(c);
    Box keepOut = boxAround(c);
    keepOut = {keepOut.x0 - clearance, keepOut.y0 - clearance, keepOut.x1 + clearance, keepOut.y1 + clearance};

    find();
    float push = 0;
    for (const Ref<TextRenderer>& r : texts_) {
        const TextRenderer* t = r.get();
        // An empty text has no width to keep clear.
        if (!t || t->localSize().x <= 0) continue;
        t->corners(c);
        Box b = boxAround(c);
        if (!b.overlaps(keepOut)) continue;
        // Aside to the side it lies on; straight above the square, the way it went before, else towards
        // the middle of the view, where there is room.
        float dx = b.centerX() - keepOut.centerX();
        if (std::abs(dx) >= 0.05f) side_ = dx < 0 ? -1.0f : 1.0f;
        else if (side_ == 0) {
            const Camera* cam = Camera::main();
            side_ = cam && cam->transform().position().x < b.centerX() ? -1.0f : 1.0f;
        }
        // The shift that puts the text's near edge on the box's edge: a box ending at x 0.8 and a
        // text starting at 0.2 give 0.6, after which they touch but no longer overlap.
        float need = side_ > 0 ? keepOut.x1 - b.x0 : keepOut.x0 - b.x1;
        // The whole object moves once, by the largest shift, so its texts keep their spacing.
        if (std::abs(need) > std::abs(push)) push = need;
    }
    if (push != 0) transform().translate({push, 0, 0});
}

}  // namespace zv
