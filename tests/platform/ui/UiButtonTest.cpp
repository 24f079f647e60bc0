// Pointer input: clicks, presses that leave the button, buttons that are not interactable, what is on
// top taking the pointer first, inactive widgets, and the game asking whether the interface took a tap.

#include "UiTestScene.h"

#include "platform/ui/UiGroup.h"
#include "platform/ui/UiSystem.h"

namespace zv::test {
namespace {

// Puts one button on a canvas and counts its clicks through the address of the clicks member,
// which the button's handler updates. Tests then drive the pointer and compare the counter, so one
// that needs a fresh count must reset it. SetUp ends with a frame because a widget takes the
// pointer only once it has been drawn.
class UiButtonTest : public UiTestScene {
public:
    void SetUp() override {
        UiTestScene::SetUp();
        root = canvas();
        ok = button(root, {100, 100, 300, 120}, &clicks);
        frame();  // drawn once: from now on it takes the pointer
    }
    GameObject* root = nullptr;
    UiButton* ok = nullptr;
    int clicks = 0;
    // The button spans x 100 to 400 and y 100 to 220, so this is its centre; offButton lies well
    // below it.
    const Vec2 onButton{250, 160};
    const Vec2 offButton{250, 600};
};

TEST_F(UiButtonTest, DownAndUpOnTheButtonClicksOnceAndShowsPressedMeanwhile) {
    press(onButton);
    EXPECT_TRUE(ok->isPressed());
    EXPECT_EQ(clicks, 0) << "a press alone is not a click";
    release(onButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(ok->isPressed());
    // Further frames with no input must not repeat the click.
    frames(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiButtonTest, PressDraggedOffIsNoClickAndOnlyLooksPressedWhileInside) {
    press(onButton);
    move(offButton);
    EXPECT_FALSE(ok->isPressed());
    move(onButton);
    EXPECT_TRUE(ok->isPressed()) << "back on it while still held";
    // The release happens outside, so the click is lost even though the press began on the button
    // and came back to it once.
    move(offButton);
    release(offButton);
    EXPECT_EQ(clicks, 0);

    press(offButton);  // a press that starts elsewhere does not click on arriving
    move(onButton);
    release(onButton);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiButtonTest, NotInteractableIsGreyedIgnoresInputAndStillStopsThePointer) {
    ok->interactable = false;
    frame();
    // The argument true stands for being interactable as far as any parent is concerned, so the
    // disabled tint must come from the button's own flag.
    EXPECT_EQ(ok->stateTint(true), ok->disabledTint);
    tap(onButton);
    EXPECT_EQ(clicks, 0);
    press(onButton);
    EXPECT_TRUE(UiSystem::pointerCaptured()) << "the playfield does not get a tap through it";
    release(onButton);
    // Calling click() directly skips the pointer path, so this checks that the method itself
    // respects interactable.
    ok->click();
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiButtonTest, PointerCapturedFromPressOnTheInterfaceToItsRelease) {
    press(offButton);
    EXPECT_FALSE(UiSystem::pointerCaptured());
    release(offButton);
    press(onButton);
    EXPECT_TRUE(UiSystem::pointerCaptured());
    move(offButton);
    EXPECT_TRUE(UiSystem::pointerCaptured()) << "the whole press belongs to the interface";
    // Capture follows where the press began, not where the pointer is now. It lasts through the
    // frame of the release so that game code running in that frame does not mistake the release
    // for its own; the next frame clears it.
    release(offButton);
    EXPECT_TRUE(UiSystem::pointerCaptured()) << "including the frame it ends";
    frame();
    EXPECT_FALSE(UiSystem::pointerCaptured());
}

TEST_F(UiButtonTest, ATapWithinOneFrameClicks) {
    // Both events arrive before the interface handles input, so the button is never held from one
    // frame to the next. Looking only at the final pointer state would miss this click.
    frame([this] {
        Input::pointerPress(onButton);
        Input::pointerRelease(onButton);
    });
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiButtonTest, WhatIsOnTopTakesThePointer) {
    struct Case {
        const char* what;
        // Returns the object to destroy after the case. The pop-up cases return the parent of the
        // cover, which is the canvas, so that the whole layer goes and not just the image on it.
        std::function<GameObject*(UiButtonTest&)> build;  // the layer added over the button
        bool reachesBelow;
    };
    auto cover = [](UiButtonTest& t, GameObject* parent) {
        GameObject* o = t.box(parent, {0, 0, 1080, 1920}, "Cover");
        o->addComponent<UiImage>();
        return o;
    };
    const Case cases[] = {
        {"a pop-up canvas with a higher order",
         [&](UiButtonTest& t) { return cover(t, t.canvas(5))->parent(); }, false},
        {"a pop-up canvas with a lower order is under it",
         [&](UiButtonTest& t) { return cover(t, t.canvas(-5))->parent(); }, true},
        {"a full-screen blocker later in the same canvas, even an invisible one",
         [&](UiButtonTest& t) {
             GameObject* o = cover(t, t.root);
             o->getComponent<UiImage>()->color = Color::clear();
             return o;
         },
         false},
        {"an image that is not a raycast target",
         [&](UiButtonTest& t) {
             GameObject* o = cover(t, t.root);
             o->getComponent<UiImage>()->raycastTarget = false;
             return o;
         },
         true},
        {"a canvas with nothing that takes the pointer", [](UiButtonTest& t) { return t.canvas(9); }, true},
        {"a blocker in a group that does not block raycasts",
         [&](UiButtonTest& t) {
             GameObject* o = cover(t, t.root);
             o->addComponent<UiGroup>()->blocksRaycasts = false;
             return o;
         },
         true},
    };
    for (const Case& k : cases) {
        GameObject* layer = k.build(*this);
        // The new layer must be drawn before it can take the pointer, so the tap comes after a
        // frame.
        frame();
        clicks = 0;
        tap(onButton);
        EXPECT_EQ(clicks, k.reachesBelow ? 1 : 0) << k.what;
        // The layer is removed and a frame is run before the next case; a blocker left behind
        // would decide the later results.
        scene.destroy(layer);
        frame();
    }
}

TEST_F(UiButtonTest, TheTopmostOfTwoOverlappingButtonsGetsTheClick) {
    int second = 0;
    // The first button covers x 100 to 400 and this one 200 to 500. A tap at 300 is inside both
    // and goes to the later sibling, while 150 is inside the first alone.
    button(root, {200, 100, 300, 120}, &second);  // later sibling: drawn above
    frame();
    tap({300, 160});
    EXPECT_EQ(second, 1);
    EXPECT_EQ(clicks, 0);
    tap({150, 160});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiButtonTest, InactiveOrRemovedWidgetsTakeNoInput) {
    ok->gameObject().setActive(false);
    tap(onButton);
    EXPECT_EQ(clicks, 0);
    press(onButton);
    EXPECT_FALSE(UiSystem::pointerCaptured());
    release(onButton);

    ok->gameObject().setActive(true);
    // Reactivated widgets need a frame to be drawn again before they can be tapped.
    frame();
    tap(onButton);
    EXPECT_EQ(clicks, 1);

    // Deactivated after it was drawn and before the press is handled: still no click.
    frame([this] {
        Input::pointerPress(onButton);
        Input::pointerRelease(onButton);
        ok->gameObject().setActive(false);
    });
    // The count is still the one from the tap before, so the press in the last frame added
    // nothing.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace zv::test
