// A vertical list in a viewport: wheel scrolling clamped to the content, clipping of drawing and of
// the pointer, dragging (which takes the press from the button under it), springing back, and the
// focus scrolling a button into view.

#include "UiTestScene.h"

#include "platform/ui/UiScrollView.h"
#include "platform/ui/UiSystem.h"

#include <array>
#include <numeric>

namespace zv::test {
namespace {

class UiScrollViewTest : public UiTestScene {
public:
    void SetUp() override {
        UiTestScene::SetUp();
        GameObject* view = box(canvas(), {100, 200, 600, 500}, "View");
        scroll = view->addComponent<UiScrollView>();
        GameObject* content = box(view, {0, 0, 600, 1500}, "Content");
        for (int i = 0; i < 10; i++) items[i] = button(content, {0, i * 150.0f, 600, 150}, &clicks[i], "Item");
        frame();
    }
    void wheel(float notches, Vec2 at = {400, 450}) {
        frame([=] {
            Input::pointerMove(at);
            Input::addWheel(notches);
        });
    }
    UiScrollView* scroll = nullptr;
    std::array<int, 10> clicks{};
    std::array<UiButton*, 10> items{};
};

TEST_F(UiScrollViewTest, TheWheelScrollsWithinTheContent) {
    EXPECT_FLOAT_EQ(scroll->maxOffset(), 1000);
    struct Step {
        float notches;
        float offset;
    };
    const Step steps[] = {{-1, 120}, {-2, 360}, {1, 240}, {-20, 1000}, {-1, 1000}, {30, 0}, {1, 0}};
    for (const Step& s : steps) {
        wheel(s.notches);
        EXPECT_FLOAT_EQ(scroll->scrollOffset(), s.offset) << "after " << s.notches;
    }
    wheel(-1, {900, 450});
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), 0) << "not over the view";
}

TEST_F(UiScrollViewTest, DrawingAndThePointerAreClippedToTheViewport) {
    scroll->setScrollOffset(75);  // the first item half out at the top, the fourth half in at the bottom
    frame();
    Gui::Rect b = drawnBounds();
    EXPECT_NEAR(b.y, 200, 0.01f);
    EXPECT_NEAR(b.y + b.h, 700, 0.01f);
    EXPECT_NEAR(drawnArea(), 600 * 500, 1) << "only what the viewport shows";

    tap({400, 190});  // just above the viewport, where the first item would be
    tap({400, 710});  // just below, on the fourth
    EXPECT_EQ(clicks, (std::array<int, 10>{}));
    tap({400, 690});
    EXPECT_EQ(clicks[3], 1);
}

TEST_F(UiScrollViewTest, DraggingScrollsAndTakesThePressFromTheButton) {
    scroll->inertia = false;
    press({400, 500});
    for (float y = 480; y >= 300; y -= 20) move({400, y});
    EXPECT_TRUE(scroll->isDragging());
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), 180) << "follows the pointer from the first move past the threshold (480)";
    release({400, 300});
    EXPECT_EQ(clicks, (std::array<int, 10>{})) << "a drag is no click";

    // A small wobble stays a tap.
    press({400, 500});
    move({400, 510});
    release({400, 510});
    EXPECT_EQ(std::accumulate(clicks.begin(), clicks.end(), 0), 1);
}

TEST_F(UiScrollViewTest, DraggedPastTheTopItStretchesLessAndSpringsBack) {
    scroll->inertia = false;
    press({400, 300});
    move({400, 320});  // past the threshold: the drag begins here
    move({400, 620});
    float shown = -scroll->scrollOffset();
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 300) << "elastic: less than the pointer moved";
    release({400, 620});
    frames(60);
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), 0);

    scroll->movement = UiScrollView::Movement::Clamped;
    press({400, 300});
    move({400, 320});
    move({400, 620});
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), 0);
    release({400, 620});
}

TEST_F(UiScrollViewTest, FocusScrollsTheFocusedButtonIntoView) {
    for (int i = 0; i < 6; i++) key(Key::Down);  // the sixth item, below the fold
    Gui::Rect item = items[5]->gameObject().getComponent<UiRect>()->rect();
    EXPECT_GE(item.y, 200 - 0.01f);
    EXPECT_LE(item.y + item.h, 700 + 0.01f);
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), 6 * 150 - 500);
    key(Key::Enter);
    EXPECT_EQ(clicks[5], 1);
}

}  // namespace
}  // namespace zv::test
