// A vertical list in a viewport: wheel scrolling clamped to the content, clipping of drawing and of
// the pointer, dragging (which takes the press from the button under it), springing back, and the
// focus scrolling a button into view. A horizontal strip of two rows of tiles: the same along x, with
// the arrows moving the focus tile to tile, and centring on a tile.

#include "UiTestScene.h"

#include "platform/ui/UiScrollView.h"
#include "platform/ui/UiCanvas.h"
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

// Twelve tiles in two rows, six columns of 200 in a 500-wide viewport (as the customise screen's strips).
class UiStripTest : public UiTestScene {
public:
    void SetUp() override {
        UiTestScene::SetUp();
        GameObject* root = canvas();
        root->getComponent<UiCanvas>()->spatialFocus = true;
        GameObject* view = box(root, {100, 200, 500, 400}, "Strip");
        scroll = view->addComponent<UiScrollView>();
        scroll->axis = UiScrollView::Axis::Horizontal;
        scroll->inertia = false;
        for (int i = 0; i < 12; i++)
            tiles[i] = button(view, {(i / 2) * 200.0f, (i % 2) * 200.0f, 180, 180}, &clicks[i], "Tile");
        below = button(root, {250, 700, 200, 100}, &belowClicks, "Below");
        frame();
    }
    int focusedTile() const {
        for (int i = 0; i < 12; i++)
            if (UiSystem::focused() == tiles[i]) return i;
        return UiSystem::focused() == below ? 100 : -1;
    }
    UiScrollView* scroll = nullptr;
    std::array<UiButton*, 12> tiles{};
    std::array<int, 12> clicks{};
    UiButton* below = nullptr;
    int belowClicks = 0;
};

TEST_F(UiStripTest, TheWheelAndADragAlongTheStripScrollItAndADragIsNoClick) {
    EXPECT_FLOAT_EQ(scroll->maxOffset(), 6 * 200 - 20 - 500) << "the content ends at the last tile's right edge";
    frame([] {
        Input::pointerMove({300, 300});
        Input::addWheel(-2);
    });
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), 240);
    scroll->setScrollOffset(0);
    press({500, 300});
    for (float x = 480; x >= 300; x -= 20) move({x, 300});
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), 180) << "follows the pointer from the first move past the threshold";
    release({300, 300});
    EXPECT_EQ(clicks, (std::array<int, 12>{}));
    // Up and down do not drag a horizontal strip: a press that wanders down stays a tap.
    press({150, 300});
    move({150, 340});
    release({150, 340});
    EXPECT_EQ(std::accumulate(clicks.begin(), clicks.end(), 0), 1);
}

TEST_F(UiStripTest, ArrowsMoveTileToTileAndTheFocusedTileIsScrolledIntoView) {
    key(Key::Tab);
    ASSERT_EQ(focusedTile(), 0);
    struct Step {
        Key key;
        int focused;
    };
    // Right along the top row, Down to the tile below, Left back, Down again to the button under the
    // strip, Up to the row above it; a key with nothing that way keeps the focus.
    const Step steps[] = {{Key::Right, 2}, {Key::Right, 4}, {Key::Right, 6}, {Key::Down, 7},  {Key::Left, 5},
                          {Key::Up, 4},    {Key::Up, 4},    {Key::Down, 5},  {Key::Down, 100}, {Key::Up, 5}};
    for (const Step& s : steps) {
        key(s.key);
        EXPECT_EQ(focusedTile(), s.focused) << "after key " << static_cast<int>(s.key);
    }
    for (int i = 0; i < 5; i++) key(Key::Right);
    ASSERT_EQ(focusedTile(), 11);
    Gui::Rect tile = tiles[11]->gameObject().getComponent<UiRect>()->rect();
    EXPECT_GE(tile.x, 100 - 0.01f);
    EXPECT_LE(tile.x + tile.w, 600 + 0.01f) << "scrolled into view";
    key(Key::Enter);
    EXPECT_EQ(clicks[11], 1);
}

TEST_F(UiStripTest, CentringOnATileWorksInTheFrameTheStripWasBuilt) {
    // New tiles and a centring before any drawing has measured them.
    GameObject* view = &scroll->gameObject();
    for (int i = 12; i < 20; i++) button(view, {(i / 2) * 200.0f, (i % 2) * 200.0f, 180, 180}, &belowClicks);
    scroll->measure();
    EXPECT_FLOAT_EQ(scroll->maxOffset(), 10 * 200 - 20 - 500);
    scroll->centerOn(5 * 200 + 90);
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), 1090 - 250);
    scroll->centerOn(90);
    EXPECT_FLOAT_EQ(scroll->scrollOffset(), 0) << "as far as the start allows";
}

}  // namespace
}  // namespace zv::test
