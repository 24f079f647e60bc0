/*
 * Fades a world label by the gap between its highest text corner and the HUD's top band. The first
 * apply() finds the band's bottom edge and caches the label's texts and drawables. From then on
 * each lateUpdate() only measures the cached texts through the main camera and writes one opacity
 * to the cached drawables that are still alive.
 */
#include "hud/HudClearance.h"

#include "platform/graphics/Camera.h"
#include "platform/graphics/Drawable.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/render/Gui.h"
#include "platform/render/Screen.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRect.h"

#include <algorithm>

namespace zv {

ZV_REGISTER_COMPONENT(HudClearance)

namespace {

// The lowest bottom edge of the top-anchored elements at or below o, which lays out on the canvas itself.
void topBandIn(const GameObject& o, float& bottom) {
    if (const UiRect* r = o.getComponent<UiRect>()) {
        // Its children lay out inside it: only the elements placed on the canvas make the band.
        if (r->anchorMin.y == 0.0f && r->anchorMax.y == 0.0f) {
            // With y growing downward the bottom edge is y + h: a rect at y 40 that is 100 high
            // moves the bottom to 140 unless it is already lower.
            Gui::Rect on = r->rect();
            bottom = std::max(bottom, on.y + on.h);
        }
        return;
    }
    for (const GameObject* ch : o.children()) topBandIn(*ch, bottom);
}

}  // namespace

void HudClearance::load(FieldReader& r) {
    r.readComponent("hud", hud);
    r.read("fadeDistance", fadeDistance);
}

void HudClearance::awake() { apply(); }

void HudClearance::lateUpdate() { apply(); }

bool HudClearance::labelTop(float& top) const {
    const Camera* cam = Camera::main();
    if (!cam || Screen::height() <= 0) return false;
    // Screen pixels to canvas units: on a screen 960 high the factor is 2, so pixel 100 lies at
    // 200 on the 1920-high canvas.
    const float toCanvas = Gui::CANVAS_HEIGHT / static_cast<float>(Screen::height());
    bool any = false;
    for (const Ref<TextRenderer>& r : texts_) {
        const TextRenderer* t = r.get();
        if (!t || t->localSize().y <= 0) continue;
        Vec2 corners[4];
        t->corners(corners);
        // Each corner is tried because a rotated text or a tilted view can make a different one
        // the highest, which here is the smallest y.
        for (const Vec2& c : corners) {
            float y = cam->worldToScreen(c).y * toCanvas;
            top = any ? std::min(top, y) : y;
            any = true;
        }
    }
    return any;
}

void HudClearance::apply() {
    // Children added after this first pass are not in the lists and do not fade.
    if (!found_) {
        found_ = true;
        if (const UiCanvas* canvas = hud.get())
            for (const GameObject* ch : canvas->gameObject().children()) topBandIn(*ch, bandBottom_);
        std::vector<TextRenderer*> texts;
        gameObject().getComponentsInChildren(texts, true);
        texts_.assign(texts.begin(), texts.end());
        std::vector<Drawable*> drawables;
        gameObject().getComponentsInChildren(drawables, true);
        drawables_.assign(drawables.begin(), drawables.end());
    }
    float shown = 1.0f;
    float top = 0;
    // With the band's bottom at 200 and fadeDistance 150, a top at 275 gives 75 / 150 = 0.5, 350
    // or more gives 1, and 200 or less gives 0. Without a band or a measurable text the label
    // stays whole. The divisor is at least 1, so a fadeDistance of 0 cannot divide by zero.
    if (bandBottom_ > 0 && labelTop(top))
        shown = std::clamp((top - bandBottom_) / std::max(1.0f, fadeDistance), 0.0f, 1.0f);
    for (Ref<Drawable>& r : drawables_)
        if (Drawable* d = r.get()) d->opacity = shown;
}

}  // namespace zv
