// Group opacity multiplies down the hierarchy, groups switch interaction off, and fades drive it.

#include "UiTestScene.h"

#include "platform/scene/TweenManager.h"
#include "platform/ui/UiGroup.h"

namespace zv::test {
namespace {

// Reads opacity from the vertices that were really drawn, so the tests see the combined result of
// groups, tints and widget colours. A frame must run after each change before alphaAt can show it.
class UiGroupTest : public UiTestScene {
public:
    // The alpha of the vertices drawn inside r.
    static float alphaAt(Vec2 p) {
        // A vertex matches when it is within 0.01 of p on both axes, so callers pass the corner of
        // a widget, not a point inside it. The first match in draw order wins, and -1, which no
        // real alpha equals, means that no vertex was found there.
        for (const auto& v : Gui::list().vertices())
            if (std::abs(v.position.x - p.x) < 0.01f && std::abs(v.position.y - p.y) < 0.01f) return v.color.a;
        return -1;
    }
};

TEST_F(UiGroupTest, AlphaMultipliesEveryWidgetBelowIt) {
    GameObject* c = canvas();
    GameObject* outer = box(c, {0, 0, 1080, 1920}, "Outer");
    auto* g1 = outer->addComponent<UiGroup>();
    GameObject* inner = box(outer, {0, 0, 1080, 1920}, "Inner");
    auto* g2 = inner->addComponent<UiGroup>();
    box(inner, {10, 10, 100, 100}, "Deep")->addComponent<UiImage>()->color = Color{1, 1, 1, 0.8f};
    box(outer, {200, 10, 100, 100}, "Shallow")->addComponent<UiImage>()->color = Color{1, 0, 0, 1};
    box(c, {400, 10, 100, 100}, "Outside")->addComponent<UiImage>();
    // "Deep" is under both groups: 0.8 x 0.5 x 0.5 = 0.2. "Shallow" is under the outer one alone
    // and gives 0.5, and "Outside" keeps 1. With the inner group disabled, "Deep" becomes 0.8 x
    // 0.5 = 0.4.
    g1->setAlpha(0.5f);
    g2->setAlpha(0.5f);
    frame();
    EXPECT_FLOAT_EQ(alphaAt({10, 10}), 0.2f);
    EXPECT_FLOAT_EQ(alphaAt({200, 10}), 0.5f);
    EXPECT_FLOAT_EQ(alphaAt({400, 10}), 1.0f);

    g2->setEnabled(false);
    frame();
    EXPECT_FLOAT_EQ(alphaAt({10, 10}), 0.4f) << "a disabled group does nothing";
}

TEST_F(UiGroupTest, NotInteractableGreysAndDisablesTheButtonsBelow) {
    GameObject* c = canvas();
    GameObject* panel = box(c, {0, 0, 1080, 1920}, "Panel");
    auto* group = panel->addComponent<UiGroup>();
    int clicks = 0;
    UiButton* b = button(panel, {100, 100, 200, 100}, &clicks);
    // The button's own interactable flag is left alone, so the group by itself must stop the click
    // and bring in the disabled tint.
    group->interactable = false;
    frame();
    tap({150, 150});
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(alphaAt({100, 100}), b->disabledTint.a);
    group->interactable = true;
    frame();
    tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiGroupTest, FadesDriveTheGroupAndLeaveTheWidgetsColours) {
    TweenManager tweens;
    GameObject* c = canvas();
    GameObject* popup = box(c, {0, 0, 1080, 1920}, "Popup");
    auto* group = popup->addComponent<UiGroup>();
    auto* img = box(popup, {0, 0, 100, 100})->addComponent<UiImage>();
    img->color = Color{1, 1, 1, 0.6f};
    // Steps the tweens by hand at 60 steps a second, so time does not depend on the clock. A run
    // of 30 covers 0.5 seconds, twice the length of each fade.
    auto run = [&](int n) {
        for (int i = 0; i < n; i++) {
            frame();
            tweens.update(1.0f / 60.0f);
        }
    };
    bool done = false;
    group->fade(0, 0.25f).onComplete([&done] { done = true; });
    run(30);
    EXPECT_TRUE(done);
    // Compared exactly: a finished fade must land on its target, not just near it. The image keeps
    // its 0.6 because the fade changes the group's alpha.
    EXPECT_EQ(group->alpha(), 0.0f);
    EXPECT_EQ(img->color.a, 0.6f);

    Tween::fade(popup, 1, 0.25f);  // through Tintable: only the group is a Tintable
    run(30);
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_EQ(img->color.a, 0.6f);
    frame();
    EXPECT_FLOAT_EQ(alphaAt({0, 0}), 0.6f);
}

}  // namespace
}  // namespace zv::test
