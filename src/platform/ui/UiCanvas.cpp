/*
 * Walks the objects under a canvas once for each drawing, and lays out, paints and records them in
 * the same descent, so what takes the pointer is what was drawn. visit hands each child its
 * parent's frame and a copy of the Context, so what one branch changes never reaches its siblings.
 * Hits and named elements go to UiSystem between beginCanvas and endCanvas, and input in the next
 * frame is resolved against them. The instances share one count of live canvases, which tells when
 * that state must be dropped.
 */
#include "platform/ui/UiCanvas.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScrollView.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"

namespace zv {

ZV_REGISTER_COMPONENT(UiCanvas)

namespace {
// Canvases alive: when the last goes (its scene ended), UiSystem forgets every handle it held.
int liveCanvases = 0;

// The text an element shows: its own UiText, else the first one below it (in hierarchy order, on active
// objects, not inside another canvas).
UiText* shownText(GameObject& o, bool root) {
    // The starting object is exempt, since it can be the canvas itself.
    if (!root)
        if (auto* c = o.getComponent<UiCanvas>(); c && c->enabled()) return nullptr;
    if (auto* t = o.getComponent<UiText>(); t && t->enabled()) return t;
    for (GameObject* child : o.children()) {
        if (child->isRemoved() || !child->activeSelf()) continue;
        if (UiText* t = shownText(*child, false)) return t;
    }
    return nullptr;
}
}  // namespace

UiCanvas::UiCanvas() { liveCanvases++; }

UiCanvas::~UiCanvas() {
    if (--liveCanvases == 0) UiSystem::reset();
}

void UiCanvas::load(FieldReader& r) {
    r.read("sortingOrder", sortingOrder);
    r.read("screen", screen);
    r.read("spatialFocus", spatialFocus);
}

void UiCanvas::warnIfOutside(const Component& c) {
    if (c.gameObject().getComponentInParent<UiCanvas>()) return;
    Log::warn("{} on '{}': no UiCanvas above it, so it is never drawn", c.typeName(), c.gameObject().name());
}

void UiCanvas::update() {
    // Repeating this pair is harmless: update does its work once a frame, and deliverClicks
    // returns when nothing is queued. So every canvas may call both, here and again in onGUI.
    UiSystem::update();
    UiSystem::deliverClicks();
}

void UiCanvas::onGUI() {
    UiSystem::update();
    UiSystem::deliverClicks();
    UiFrame root = UiRect::canvasFrame();
    Context ctx;
    ctx.clip = root.local;
    // Must come before visit: the hits added during the walk belong to the record opened here, and
    // endCanvas closes its range.
    UiSystem::beginCanvas(*this, sortingOrder, root.local);
    Gui::Rect laidOut;
    visit(gameObject(), root, ctx, true, laidOut);
    UiSystem::endCanvas();
}

bool UiCanvas::visit(GameObject& o, const UiFrame& parent, const Context& outer, bool root, Gui::Rect& laidOut) {
    UiRect* rect = nullptr;
    UiGroup* group = nullptr;
    UiButton* button = nullptr;
    UiScrollView* scroll = nullptr;
    // One pass finds the widgets that shape the subtree; the first of each kind wins. A disabled
    // canvas below does not stop the walk, so its widgets are drawn as part of this one.
    for (auto& up : o.components()) {
        Component* c = up.get();
        if (!root && dynamic_cast<UiCanvas*>(c) && c->enabled()) return false;  // a root of its own
        if (auto* r = dynamic_cast<UiRect*>(c)) {
            rect = rect ? rect : r;  // layout does not depend on being enabled, as UiRect::frame does not
            continue;
        }
        if (!c->enabled()) continue;
        if (auto* g = dynamic_cast<UiGroup*>(c)) group = group ? group : g;
        else if (auto* b = dynamic_cast<UiButton*>(c)) button = button ? button : b;
        else if (auto* s = dynamic_cast<UiScrollView*>(c)) scroll = scroll ? scroll : s;
    }
    // The root keeps the canvas frame even when it has a UiRect of its own.
    UiFrame frame = rect && !root ? rect->layoutIn(parent) : parent;
    // A height of -1 marks an object without a rect. layoutIn never yields a negative size, so the
    // scroll measurement below can tell the two apart.
    laidOut = rect ? frame.local : Gui::Rect{0, 0, -1, -1};
    Gui::Rect onCanvas = frame.rect();

    Context ctx = outer;
    if (group) {
        // Groups combine downwards: an alpha of 0.5 inside another 0.5 gives 0.25, and a flag
        // turned off above cannot be turned on again below.
        ctx.tint.a *= group->alpha();
        ctx.interactable = ctx.interactable && group->interactable;
        ctx.blocks = ctx.blocks && group->blocksRaycasts;
    }
    // Reads ctx when called, so the order of calls matters: the scroll view's own hit is added
    // before this object's button is set.
    auto hit = [&](bool isButton) {
        if (!ctx.blocks) return;
        UiHit h;
        // The clipped rect is for the pointer; the full one gives the focus its order and tells
        // reveal where to scroll.
        h.rect = intersect(onCanvas, ctx.clip);
        h.full = onCanvas;
        h.object = o.handle();
        h.button = ctx.button;
        h.scroll = ctx.scroll;
        h.interactable = ctx.interactable;
        h.isButton = isButton;
        // Out of sight only a button stays listed: the focus can still reach it and scroll it into view.
        if ((h.rect.w > 0 && h.rect.h > 0) || isButton) UiSystem::addHit(h);
    };
    if (scroll) {
        ctx.scroll = scroll;
        hit(false);
    }
    // Kept without this button's state tint, for the focus ring and the visibility test.
    Color outerTint = ctx.tint;
    if (button) {
        ctx.button = button;
        ctx.tint = ctx.tint * button->stateTint(ctx.interactable);
        hit(true);
    }
    if (rect && !rect->uiName.empty()) {
        Gui::Rect seen = intersect(onCanvas, ctx.clip);
        if (seen.w > 0 && seen.h > 0 && outerTint.a > 0) {
            bool enabled = !button || (button->interactable && ctx.interactable && ctx.blocks);
            UiElement element;
            element.name = rect->uiName;
            element.screen = screen;
            element.rect = seen;
            element.enabled = enabled;
            element.object = o.handle();
            UiSystem::addElement(std::move(element), shownText(o, true));
        }
    }

    // Takes ctx.clip as it came from above: a viewport clips its children, not its own graphics.
    UiPainter painter(sortingOrder, ctx.clip, ctx.tint);
    for (auto& up : o.components()) {
        auto* g = dynamic_cast<UiGraphic*>(up.get());
        if (!g || !g->enabled()) continue;
        g->paint(painter, frame);
        // Hits are added in drawing order, which lets UiSystem search from the end for the
        // topmost. A label inside a button carries that button, so a press on it still clicks.
        if (g->raycastTarget) hit(false);
    }

    UiFrame childFrame = frame;
    Context childCtx = ctx;
    if (scroll) {
        childFrame = frame.translated(scroll->contentShift());
        childCtx.clip = intersect(ctx.clip, onCanvas);
    }
    const bool across = scroll && scroll->horizontal();
    // Measured in content space, which the scroll shift leaves alone, so the length does not
    // change while scrolling. A viewport at y 100 whose lowest child has y 700 and height 50 gives
    // 750 - 100 = 650.
    const float contentStart = across ? frame.local.x : frame.local.y;
    float contentEnd = contentStart;
    for (GameObject* child : o.children()) {
        if (child->isRemoved() || !child->activeSelf()) continue;
        Gui::Rect childRect;
        if (visit(*child, childFrame, childCtx, false, childRect) && childRect.h >= 0)
            contentEnd = std::max(contentEnd, across ? childRect.x + childRect.w : childRect.y + childRect.h);
    }
    if (scroll)
        scroll->setExtents(across ? frame.local.w : frame.local.h, contentEnd - contentStart, onCanvas,
                           std::abs(across ? frame.scale.x : frame.scale.y));

    if (button && UiSystem::showsFocus(*button)) {
        // Around the button, above its children, in the shape of its image.
        UiShape shape = UiShape::Rect;
        float radius = 0;
        if (auto* img = o.getComponent<UiImage>()) {
            shape = img->shape;
            radius = img->cornerRadius * std::abs(frame.scale.y);
        }
        // With a width of 6, gap is 3 and out is 9. The outline lies just inside the ring's edge,
        // so it covers the band from 3 to 9 units outside the button.
        float w = button->focusWidth, gap = w * 0.5f, out = gap + w;
        Gui::Rect ring{onCanvas.x - out, onCanvas.y - out, onCanvas.w + 2 * out, onCanvas.h + 2 * out};
        UiPainter focus(sortingOrder, outer.clip, outerTint);
        // Adding out to the radius keeps the ring's corners parallel to the image's; a radius of 0
        // stays square.
        focus.outline(shape, ring, radius > 0 ? radius + out : 0, w, button->focusColor);
    }
    return true;
}

}  // namespace zv
