// Anchor layout on the canvas: Unity's RectTransform rules with the canvas's top-left origin, nesting,
// scale about the pivot, and a playfield wider than 9:16.

#include "UiTestScene.h"

#include "platform/ui/UiRect.h"

namespace zv::test {
namespace {

// Compares the four numbers separately with a tolerance of 0.001 canvas units, so one wrong edge
// doesn't hide the others. The label names the table row that failed.
void expectRect(const Gui::Rect& got, const Gui::Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.w, want.w, 1e-3f) << what;
    EXPECT_NEAR(got.h, want.h, 1e-3f) << what;
}

class UiRectTest : public UiTestScene {};

// A size is the anchor span plus sizeDelta, and the pivot point is where the anchors put it plus
// position. For the top band the span is 800 x 0, so the size is 800 - 100 = 700 by 0 + 120 = 120.
// Its pivot point is x = 100 + 400 = 500, y = 200 + 30, and the left edge is 500 - 0.5 * 700 =
// 150.
TEST_F(UiRectTest, AnchorsPivotAndSizeLayOutInTheParentRect) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Gui::Rect want;  // inside a parent at (100, 200) of 800 x 1000
    };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {400, 650, 200, 100}},
        {"top-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}, {110, 220, 50, 60}},
        {"bottom-right, pivot at its own corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40}, {790, 1150, 100, 40}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, {120, 230, 760, 940}},
        {"top band, stretched across", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-100, 120}, {150, 230, 700, 120}},
        {"pivot right of centre moves the rect left", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}, {0, 0}, {100, 100},
         {400, 650, 100, 100}},
    };
    GameObject* c = canvas();
    GameObject* parent = box(c, {100, 200, 800, 1000}, "Parent");
    GameObject* child = scene.createObject("Child", parent);
    auto* rt = child->addComponent<UiRect>();
    // One child serves all rows, so each row sets all five layout fields. A field left out would
    // carry over from the row before.
    for (const Case& k : cases) {
        rt->anchorMin = k.anchorMin;
        rt->anchorMax = k.anchorMax;
        rt->pivot = k.pivot;
        rt->anchoredPosition = k.position;
        rt->sizeDelta = k.sizeDelta;
        expectRect(rt->rect(), k.want, k.what);
    }
}

TEST_F(UiRectTest, OffsetsAndStretchAgreeWithPositionAndSize) {
    GameObject* c = canvas();
    auto* rt = scene.createObject("Panel", c)->addComponent<UiRect>();
    // An off-centre pivot, so that the test fails if stretch places the rect as though the pivot
    // were in the middle.
    rt->pivot = {0.25f, 0.75f};
    // The margins go left, top, right, bottom: the width loses 10 + 30 and the height 20 + 40. The
    // far margins come back negative from offsetMax, hence -40 below.
    rt->stretch(10, 20, 30, 40);
    expectRect(rt->rect(), {10, 20, 1080 - 40, 1920 - 60}, "stretched");
    EXPECT_NEAR(rt->offsetMin().x, 10, 1e-4f);
    EXPECT_NEAR(rt->offsetMax().y, -40, 1e-4f);
}

TEST_F(UiRectTest, ScaleActsAboutThePivotAndCarriesToChildren) {
    GameObject* c = canvas();
    GameObject* parent = box(c, {100, 100, 400, 200}, "Parent");
    parent->getComponent<UiRect>()->pivot = {0.5f, 0.5f};
    // box() pins the top-left corner. With the pivot moved to the centre, the position has to grow
    // by half the size, 100 + 200 and 100 + 100, or the rect would shift up and left.
    parent->getComponent<UiRect>()->anchoredPosition = {300, 200};  // pivot point: the same rect as before
    parent->transform().setLocalScale({0.5f, 0.5f});
    GameObject* child = box(parent, {0, 0, 100, 100}, "Child");
    // The pivot point (300, 200) stays put while 400 x 200 shrinks to 200 x 100, giving a corner
    // at (300 - 100, 200 - 50). The child sits on that corner at half its own size.
    expectRect(parent->getComponent<UiRect>()->rect(), {200, 150, 200, 100}, "parent");
    expectRect(child->getComponent<UiRect>()->rect(), {200, 150, 50, 50}, "child");
}

TEST_F(UiRectTest, WiderPlayfieldWidensTheCanvasAndKeepsItsHeight) {
    Screen::setSize(1440, 1920);
    GameObject* c = canvas();
    auto* right = scene.createObject("Right", c)->addComponent<UiRect>();
    // Pinned to the right edge, so its x follows the canvas width: 1440 - 200 = 1240.
    right->anchorMin = right->anchorMax = right->pivot = {1, 0};
    right->sizeDelta = {200, 100};
    auto* full = scene.createObject("Full", c)->addComponent<UiRect>();
    full->stretch();
    expectRect(right->rect(), {1240, 0, 200, 100}, "right-anchored");
    expectRect(full->rect(), {0, 0, 1440, 1920}, "stretched");

    // Half the pixels: the same canvas, at half scale.
    Screen::setSize(720, 960);
    // Canvas units per pixel are 1920 / 960 = 2, so the width is again 720 * 2 = 1440 and the
    // rects don't change. The pointer conversion below uses the same factor.
    expectRect(right->rect(), {1240, 0, 200, 100}, "right-anchored at half scale");
    EXPECT_EQ(Gui::screenToCanvas({360, 480}), (Vec2{720, 960}));
}

TEST_F(UiRectTest, DrawnRectMatchesTheComputedOne) {
    GameObject* c = canvas();
    GameObject* o = box(c, {40, 50, 300, 200});
    o->addComponent<UiImage>();
    frame();
    expectRect(drawnBounds(), o->getComponent<UiRect>()->rect(), "drawn");
}

}  // namespace
}  // namespace zv::test
