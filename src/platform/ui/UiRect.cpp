/*
 * Turns anchors, pivot and size into a rectangle and its map onto the canvas. layoutIn holds the
 * geometry: UiCanvas calls it from the top down with the parent's frame at hand, while frame and
 * contentFrameOf call each other up the parents to place a single element at any moment. Both ways
 * must apply the same scroll shift, or look-ups would disagree with the drawing.
 */
#include "platform/ui/UiRect.h"

#include "platform/scene/Scene.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiScrollView.h"

namespace zv {

ZV_REGISTER_COMPONENT(UiRect)

namespace {
Vec2 mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
bool inUnitSquare(Vec2 v) { return v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1; }
}  // namespace

void UiRect::load(FieldReader& r) {
    r.read("uiName", uiName);
    bool stretched = false;
    r.read("stretch", stretched);
    // Comes first because it overwrites anchors, position and size; the keys read after it can
    // still adjust them.
    if (stretched) stretch();
    auto readAnchor = [&r](const char* key, Vec2& out) {
        Vec2 v = out;
        r.read(key, v);
        // A point outside the range is reported and the former value stays.
        if (inUnitSquare(v)) out = v;
        else r.error(key, "a point with both coordinates from 0 to 1");
    };
    if (r.has("anchor")) {
        Vec2 a = anchorMin;
        // Sets both anchors, so anchorMin and anchorMax, read next, can override either one.
        readAnchor("anchor", a);
        anchorMin = anchorMax = a;
    }
    readAnchor("anchorMin", anchorMin);
    readAnchor("anchorMax", anchorMax);
    if (anchorMin.x > anchorMax.x || anchorMin.y > anchorMax.y) {
        r.error("anchorMax", "anchors with anchorMax at or beyond anchorMin on both axes");
        anchorMax = anchorMin;
    }
    r.read("pivot", pivot);
    r.read("anchoredPosition", anchoredPosition);
    r.read("sizeDelta", sizeDelta);
    // Read last, since offsets are worked out from the position, size and pivot above. When only
    // one is given, the other corner keeps its place.
    if (r.has("offsetMin") || r.has("offsetMax")) {
        Vec2 mn = offsetMin(), mx = offsetMax();
        r.read("offsetMin", mn);
        r.read("offsetMax", mx);
        setOffsets(mn, mx);
    }
}

// With position (10, 0), size (200, 80) and a centred pivot this is (-90, -40), and offsetMax is
// (110, 40).
Vec2 UiRect::offsetMin() const { return anchoredPosition - mul(sizeDelta, pivot); }
Vec2 UiRect::offsetMax() const { return offsetMin() + sizeDelta; }

void UiRect::setOffsets(Vec2 min, Vec2 max) {
    // The size has to be set first, as the position is derived from it.
    sizeDelta = max - min;
    anchoredPosition = min + mul(sizeDelta, pivot);
}

void UiRect::stretch(float left, float top, float right, float bottom) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // Margins count inwards but offsets count right and down, hence the signs. Left and right
    // margins of 20 give a sizeDelta.x of -40: 960 wide in a parent of 1000.
    setOffsets({left, top}, {-right, -bottom});
}

// For example, in a 1000 by 600 parent at the origin, centred anchors and pivot, position (0, 100)
// and size (200, 80) put the pivot point at (500, 400) and the top-left corner at (400, 360).
UiFrame UiRect::layoutIn(const UiFrame& parent) const {
    const Gui::Rect& p = parent.local;
    Vec2 a0{p.x + p.w * anchorMin.x, p.y + p.h * anchorMin.y};
    Vec2 a1{p.x + p.w * anchorMax.x, p.y + p.h * anchorMax.y};
    Vec2 size = a1 - a0 + sizeDelta;
    size = {std::max(0.0f, size.x), std::max(0.0f, size.y)};
    Vec2 pivotPoint = a0 + mul(a1 - a0, pivot) + anchoredPosition;
    Vec2 topLeft = pivotPoint - mul(size, pivot);
    // The scale goes into the map only. local stays unscaled, so children lay out in the same
    // units whatever the scale.
    UiFrame f = parent.scaledAbout(pivotPoint, transform().localScale());
    f.local = {topLeft.x, topLeft.y, size.x, size.y};
    return f;
}

UiFrame UiRect::frame() const {
    const GameObject& o = gameObject();
    if (o.getComponent<UiCanvas>()) return canvasFrame();
    GameObject* parent = o.parent();
    return layoutIn(parent ? contentFrameOf(*parent) : canvasFrame());
}

UiRect* UiRect::findByName(const Scene& scene, std::string_view uiName) {
    // Unnamed elements have an empty uiName, so an empty search would match one of them.
    if (uiName.empty()) return nullptr;
    UiRect* inactive = nullptr;
    for (GameObject* o : scene.liveObjects()) {
        if (o->isRemoved()) continue;
        UiRect* r = o->getComponent<UiRect>();
        if (!r || r->uiName != uiName) continue;
        if (o->activeInHierarchy()) return r;
        if (!inactive) inactive = r;
    }
    return inactive;
}

UiFrame UiRect::canvasFrame() {
    float scale = Screen::height() / Gui::CANVAS_HEIGHT;
    UiFrame f;
    // A 540 by 960 screen has scale 0.5 and so a canvas 1080 wide. With no screen height there is
    // nothing to divide by, and the default width is used.
    f.local = {0, 0, scale > 0 ? Screen::width() / scale : Gui::CANVAS_WIDTH, Gui::CANVAS_HEIGHT};
    return f;
}

// An object without a UiRect passes on its parent's content frame, including any scroll shift from
// above.
UiFrame UiRect::contentFrameOf(const GameObject& object) {
    UiFrame f;
    if (object.getComponent<UiCanvas>()) f = canvasFrame();
    else if (UiRect* r = object.getComponent<UiRect>()) f = r->frame();
    else if (GameObject* p = object.parent()) f = contentFrameOf(*p);
    else f = canvasFrame();
    // Applied after the object's own frame is found: the viewport stays put and only its children
    // move.
    if (UiScrollView* s = object.getComponent<UiScrollView>(); s && s->enabled())
        f = f.translated(s->contentShift());
    return f;
}

}  // namespace zv
