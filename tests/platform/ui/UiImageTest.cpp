// What an image draws, measured by the area of its triangles: shapes, fill amounts and methods, and
// clipping.

#include "UiTestScene.h"

namespace zv::test {
namespace {

// Holds one image of 200 by 200 at (100, 100), so its full area is 40000, its centre (200, 200)
// and its far edges at 300. Tests change its properties, run a frame and measure the triangles
// drawn; properties carry over between the cases of a loop, so each case sets what it depends on.
class UiImageTest : public UiTestScene {
public:
    void SetUp() override {
        UiTestScene::SetUp();
        image = box(canvas(), {100, 100, 200, 200})->addComponent<UiImage>();
    }
    UiImage* image = nullptr;
};

TEST_F(UiImageTest, ShapesCoverTheirArea) {
    struct Case {
        UiShape shape;
        float radius;
        float area;
        float tolerance;
    };
    // A 48-sided polygon of radius 100 has an area of about 31326 against 31416 for the true
    // circle, so 200 leaves room. Rounding cuts (4 - PI) x r x r from the four corners together,
    // about 343 at radius 20. A radius of 500 is held to 100, which turns the square into a
    // circle.
    const Case cases[] = {
        {UiShape::Rect, 0, 40000, 1},
        {UiShape::Circle, 0, PI * 100 * 100, 200},  // a 48-sided polygon
        {UiShape::RoundedRect, 20, 40000 - (4 - PI) * 20 * 20, 20},
        {UiShape::RoundedRect, 500, PI * 100 * 100, 300},  // the radius is capped at half the side
    };
    for (const Case& c : cases) {
        image->shape = c.shape;
        image->cornerRadius = c.radius;
        frame();
        EXPECT_NEAR(drawnArea(), c.area, c.tolerance) << static_cast<int>(c.shape) << " r " << c.radius;
    }
}

TEST_F(UiImageTest, FillAmountShowsThatShareFromTheOrigin) {
    using M = UiImage::FillMethod;
    using O = UiImage::FillOrigin;
    struct Case {
        const char* what;
        M method;
        O origin;
        float amount;
        Gui::Rect bounds;  // what is drawn
    };
    // y grows downwards, so half from the bottom starts at y 200. A quarter of the width is 50,
    // which from the right begins at x 250. The radial quarters turn clockwise about the centre:
    // from the top they fill the upper right, from the left the upper left.
    const Case cases[] = {
        {"horizontal from the left", M::Horizontal, O::Default, 0.25f, {100, 100, 50, 200}},
        {"horizontal from the right", M::Horizontal, O::Right, 0.25f, {250, 100, 50, 200}},
        {"vertical from the bottom", M::Vertical, O::Default, 0.5f, {100, 200, 200, 100}},
        {"vertical from the top", M::Vertical, O::Top, 0.1f, {100, 100, 200, 20}},
        {"radial, a quarter clockwise from the top", M::Radial360, O::Default, 0.25f, {200, 100, 100, 100}},
        {"radial, a quarter from the left", M::Radial360, O::Left, 0.25f, {100, 100, 100, 100}},
        {"full", M::Radial360, O::Default, 1.0f, {100, 100, 200, 200}},
    };
    for (const Case& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillAmount = c.amount;
        frame();
        Gui::Rect b = drawnBounds();
        // Area alone would not show which side was filled, and bounds alone would not show gaps or
        // overlaps, so both are checked.
        EXPECT_NEAR(drawnArea(), 40000 * c.amount, 1) << c.what;
        EXPECT_NEAR(b.x, c.bounds.x, 0.01f) << c.what;
        EXPECT_NEAR(b.y, c.bounds.y, 0.01f) << c.what;
        EXPECT_NEAR(b.w, c.bounds.w, 0.01f) << c.what;
        EXPECT_NEAR(b.h, c.bounds.h, 0.01f) << c.what;
    }
}

TEST_F(UiImageTest, RadialFillGrowsSteadilyOnEveryShapeAndEmptyDrawsNothing) {
    image->fillMethod = UiImage::FillMethod::Radial360;
    image->fillClockwise = false;
    for (UiShape shape : {UiShape::Rect, UiShape::Circle}) {
        image->shape = shape;
        image->fillAmount = 1;
        frame();
        // The full shape is measured rather than calculated, so the circle is compared with its
        // own polygon and not with PI x r x r.
        float whole = drawnArea();
        for (float amount : {0.0f, 0.1f, 0.5f, 0.8f}) {
            image->fillAmount = amount;
            frame();
            // Shares of a square from its centre are exact at quarters; elsewhere within a few percent.
            EXPECT_NEAR(drawnArea(), whole * amount, whole * 0.05f) << static_cast<int>(shape) << " at " << amount;
        }
    }
}

TEST_F(UiImageTest, OutlineIsABandInsideTheEdge) {
    // With a clear fill, the outline is all that adds to the area.
    image->color = Color::clear();
    image->outlineWidth = 10;
    frame();
    // A band of 10 inside each edge leaves a hole of 180 by 180, so 7600 is drawn. Centred on the
    // edge it would be 8000 and outside it 8400, both far beyond the tolerance of 1.
    EXPECT_NEAR(drawnArea(), 40000 - 180 * 180, 1);
}

}  // namespace
}  // namespace zv::test
