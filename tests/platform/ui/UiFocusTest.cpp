// Keyboard and gamepad focus: moving among the buttons in reading order, clicking the focused one,
// staying on the topmost canvas, skipping what cannot be clicked, and the outline.

#include "UiTestScene.h"

#include "platform/ui/UiSystem.h"

#include <array>

namespace zv::test {
namespace {

// Stacks three buttons at y 300, 500 and 700 and numbers them by screen position, so an index in a
// test means a place in reading order. Each button has its own click counter, which lets a test
// see both that the right one was clicked and that the others were not. SetUp draws a frame so
// that the buttons are known to the interface before the first key.
class UiFocusTest : public UiTestScene {
public:
    void SetUp() override {
        UiTestScene::SetUp();
        root = canvas();
        // Created out of reading order: the focus follows the screen, not the hierarchy.
        buttons[2] = button(root, {100, 700, 400, 100}, &clicks[2], "Third");
        buttons[0] = button(root, {100, 300, 400, 100}, &clicks[0], "First");
        buttons[1] = button(root, {100, 500, 400, 100}, &clicks[1], "Second");
        frame();
    }
    int focusedIndex() const {
        for (int i = 0; i < 3; i++)
            if (UiSystem::focused() == buttons[i]) return i;
        // Also the result when the focus is on a button outside this array, such as one in a
        // pop-up.
        return -1;
    }
    GameObject* root = nullptr;
    std::array<UiButton*, 3> buttons{};
    std::array<int, 3> clicks{};
};

TEST_F(UiFocusTest, DownTabAndUpMoveTheFocusAndEnterClicksTheFocusedButton) {
    EXPECT_FALSE(UiSystem::focusVisible()) << "no outline before a navigation key";
    struct Step {
        Key key;
        int focused;
    };
    // The first Down reveals the focus on button 0 rather than moving past it. Down from 2 wraps
    // to 0 and Up from 0 wraps to 2. The steps end on 1, which is why Enter and Space below give
    // that button two clicks.
    const Step steps[] = {{Key::Down, 0}, {Key::Down, 1}, {Key::Tab, 2}, {Key::Down, 0} /* wraps */,
                          {Key::Up, 2},   {Key::Up, 1}};
    for (const Step& s : steps) {
        key(s.key);
        EXPECT_EQ(focusedIndex(), s.focused) << "after key " << static_cast<int>(s.key);
    }
    EXPECT_TRUE(UiSystem::focusVisible());
    EXPECT_TRUE(buttons[1]->isFocused());
    key(Key::Enter);
    key(Key::Space);
    EXPECT_EQ(clicks, (std::array<int, 3>{0, 2, 0}));
}

TEST_F(UiFocusTest, EnterWithoutVisibleFocusShowsItOnTheFirstButtonWithoutClicking) {
    // The first Enter is spent on showing the focus, so a player never clicks a button they could
    // not see was chosen; the second one clicks.
    key(Key::Enter);
    EXPECT_EQ(focusedIndex(), 0);
    EXPECT_EQ(clicks, (std::array<int, 3>{0, 0, 0}));
    key(Key::Enter);
    EXPECT_EQ(clicks, (std::array<int, 3>{1, 0, 0}));
}

TEST_F(UiFocusTest, FocusSkipsWhatCannotBeClickedAndStaysOnTheTopmostCanvas) {
    buttons[1]->interactable = false;
    frame();
    key(Key::Down);
    key(Key::Down);
    EXPECT_EQ(focusedIndex(), 2) << "the greyed one is skipped";

    // A pop-up opens above: the focus moves into it and stays there.
    GameObject* popup = canvas(10);
    int yes = 0, no = 0;
    // Both share y 1200, so x decides their order: 100 comes before 500.
    UiButton* bYes = button(popup, {100, 1200, 300, 100}, &yes, "Yes");
    UiButton* bNo = button(popup, {500, 1200, 300, 100}, &no, "No");
    frames(2);
    EXPECT_EQ(UiSystem::focused(), bYes) << "its first button, as the one focused went out of reach";
    key(Key::Down);
    EXPECT_EQ(UiSystem::focused(), bNo) << "same row: left to right";
    // Down from the last button wraps inside the pop-up instead of passing to the canvas below.
    key(Key::Down);
    EXPECT_EQ(UiSystem::focused(), bYes);
    key(Key::Enter);
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(clicks, (std::array<int, 3>{0, 0, 0}));
}

TEST_F(UiFocusTest, AFullScreenBlockerKeepsTheFocusFromWhatIsUnderIt) {
    // Press and release go in separate frames so that keysCaptured can be read in the frame of the
    // press. This Space only reveals the focus, which is why the counters are still zero at the
    // end.
    frame([] { Input::keyPress(Key::Space); });
    EXPECT_TRUE(UiSystem::keysCaptured()) << "the key went to the interface";
    frame([] { Input::keyRelease(Key::Space); });
    // Drops the focus that Space has just given, so the second half starts with none.
    UiSystem::setFocus(nullptr);

    // Added last to the same canvas, the image lies over all three buttons, and what the pointer
    // cannot reach the keys cannot focus either.
    box(root, {0, 0, 1080, 1920}, "Blocker")->addComponent<UiImage>();
    frame();
    frame([] { Input::keyPress(Key::Space); });
    EXPECT_FALSE(UiSystem::keysCaptured()) << "nothing to focus: the game may use the key";
    frame([] { Input::keyRelease(Key::Space); });
    key(Key::Down);
    key(Key::Enter);
    EXPECT_EQ(UiSystem::focused(), nullptr);
    EXPECT_EQ(clicks, (std::array<int, 3>{0, 0, 0}));
}

TEST_F(UiFocusTest, ThePointerHidesTheOutlineAndTheOutlineIsDrawn) {
    key(Key::Down);
    // Draws the outline so that the item count includes it.
    frame();
    size_t withOutline = Gui::list().itemCount();
    // The point lies in the second button, while the focus was on the first, so the click also
    // moves the focus.
    tap({300, 550});
    EXPECT_EQ(clicks[1], 1);
    EXPECT_FALSE(UiSystem::focusVisible());
    EXPECT_EQ(UiSystem::focused(), buttons[1]) << "the clicked button keeps the focus for the next key";
    frame();
    // The outline is a single draw item, and the rest of the scene must draw the same number of
    // items as before.
    EXPECT_EQ(Gui::list().itemCount(), withOutline - 1);
    // The hidden focus is still the starting point: Down goes from 1 to 2 and does not begin again
    // at the first button.
    key(Key::Down);
    EXPECT_EQ(focusedIndex(), 2);
}

}  // namespace
}  // namespace zv::test
