// Screens authored as JSON templates: every widget's fields, a button bound to a named operation, and
// bad fields reported as content errors that keep the defaults.

#include "UiTestScene.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/core/Localisation.h"
#include "platform/scene/Template.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiScrollView.h"
#include "platform/ui/UiText.h"

namespace zv::test {
namespace {

// Stands in for a screen's own script: it offers an operation by name and counts the calls, so a
// test can see that a click written in JSON reached code.
class MenuProbe : public Component {
    ZV_COMPONENT(MenuProbe)
public:
    // The operation holds this, so it may be called only while the component is alive.
    void awake() override { bindOperation("play", [this] { played++; }); }
    int played = 0;
};
// Makes the type known by name, which is how the template's "MenuProbe" entry finds it.
ZV_REGISTER_COMPONENT(MenuProbe)

class UiTemplateTest : public UiTestScene {
public:
    // Templates are kept outside the fixture, so the one added under "ui_test.json" is dropped
    // before the next test adds its own.
    void TearDown() override {
        Templates::clear();
        UiTestScene::TearDown();
    }
    // Gives null when the template is not accepted. Callers assert on the result before using it.
    GameObject* build(const char* json) {
        const Template* t = Templates::add(Json::parse(json), "ui_test.json");
        return t ? scene.instantiate(*t, {0, 0, 0}) : nullptr;
    }
};

TEST_F(UiTemplateTest, AScreenReadsEveryWidgetsFields) {
    GameObject* screen = build(R"({
      "name": "TitleScreen",
      "components": [ { "type": "UiCanvas", "sortingOrder": 3 }, { "type": "MenuProbe" } ],
      "children": [
        { "name": "Panel",
          "components": [
            { "type": "UiRect", "stretch": true, "offsetMin": [40, 100], "offsetMax": [-40, -100] },
            { "type": "UiGroup", "alpha": 0.5, "interactable": false, "blocksRaycasts": false },
            { "type": "UiImage", "color": "#102030", "shape": "roundedRect", "cornerRadius": 24,
              "fillMethod": "radial360", "fillAmount": 0.25, "fillOrigin": "left", "fillClockwise": false,
              "outlineWidth": 4, "outlineColor": [1, 0, 0], "raycastTarget": false, "image": "ui/panel.png",
              "preserveAspect": true } ],
          "children": [
            { "name": "Play",
              "components": [
                { "type": "UiRect", "anchor": [0.5, 1], "pivot": [0.5, 1], "anchoredPosition": [0, -50],
                  "sizeDelta": [400, 120] },
                { "type": "UiButton", "clickTarget": "/TitleScreen", "clickOperation": "play",
                  "navigable": false, "pressedTint": "#808080" } ],
              "children": [
                { "name": "Label",
                  "components": [
                    { "type": "UiRect", "stretch": true },
                    { "type": "UiText", "key": "PLAY_BUTTON", "size": 60, "align": "left", "valign": "bottom",
                      "wrap": true, "richText": false, "shadow": true, "lineSpacing": 1.3, "color": "#FFFFFFCC" } ] }
              ] },
            { "name": "List",
              "components": [
                { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 0.5] },
                { "type": "UiScrollView", "movement": "clamped", "wheelStep": 80, "inertia": false } ] }
          ] }
      ]
    })");
    ASSERT_NE(screen, nullptr);
    int errorsBefore = Content::errorCount();
    EXPECT_EQ(screen->getComponent<UiCanvas>()->sortingOrder, 3);

    GameObject* panel = screen->find("Panel");
    auto* rect = panel->getComponent<UiRect>();
    Gui::Rect r = rect->rect();
    // Stretched over the 1080 x 1920 canvas, the offsets become margins: 1080 - 40 - 40 = 1000
    // wide and 1920 - 100 - 100 = 1720 tall.
    EXPECT_FLOAT_EQ(r.x, 40);
    EXPECT_FLOAT_EQ(r.y, 100);
    EXPECT_FLOAT_EQ(r.w, 1000);
    EXPECT_FLOAT_EQ(r.h, 1720);
    auto* group = panel->getComponent<UiGroup>();
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    EXPECT_FALSE(group->interactable);
    EXPECT_FALSE(group->blocksRaycasts);
    auto* img = panel->getComponent<UiImage>();
    EXPECT_EQ(img->shape, UiShape::RoundedRect);
    EXPECT_EQ(img->fillMethod, UiImage::FillMethod::Radial360);
    EXPECT_EQ(img->fillOrigin, UiImage::FillOrigin::Left);
    EXPECT_FLOAT_EQ(img->fillAmount, 0.25f);
    EXPECT_FALSE(img->fillClockwise);
    EXPECT_FALSE(img->raycastTarget);
    EXPECT_TRUE(img->preserveAspect);
    EXPECT_EQ(img->image, "ui/panel.png");
    // The JSON gives three numbers, and alpha is then taken as 1.
    EXPECT_EQ(img->outlineColor, (Color{1, 0, 0, 1}));

    GameObject* play = screen->find("Panel/Play");
    Gui::Rect pr = play->getComponent<UiRect>()->rect();
    // The panel's middle is 40 + 500 = 540, less half of the 400 width. Its bottom is 100 + 1720 =
    // 1820, so the button covers y 1650 to 1770.
    EXPECT_FLOAT_EQ(pr.x, 340);
    EXPECT_FLOAT_EQ(pr.y + pr.h, 1820 - 50) << "pinned 50 above the panel's bottom";
    auto* button = play->getComponent<UiButton>();
    EXPECT_FALSE(button->navigable);
    auto* text = screen->find("Panel/Play/Label")->getComponent<UiText>();
    EXPECT_EQ(text->key(), "PLAY_BUTTON");
    // Compared with a lookup of the same key and not with a literal, so the test holds whatever
    // the current language says.
    EXPECT_EQ(text->text(), Localisation::get("PLAY_BUTTON"));
    EXPECT_EQ(text->align, Gui::Align::Left);
    EXPECT_EQ(text->valign, UiText::VAlign::Bottom);
    EXPECT_TRUE(text->wrap && text->shadow && !text->richText);
    auto* scroll = screen->find("Panel/List")->getComponent<UiScrollView>();
    EXPECT_EQ(scroll->movement, UiScrollView::Movement::Clamped);
    EXPECT_FLOAT_EQ(scroll->wheelStep, 80);
    EXPECT_FALSE(scroll->inertia);
    EXPECT_EQ(Content::errorCount(), errorsBefore);

    // The group forbids interaction; once allowed, the click calls the bound operation.
    group->interactable = group->blocksRaycasts = true;
    // Runs a whole frame with the new group flags before the pointer goes down.
    frame();
    // The point is inside the button, which spans x 340 to 740 and y 1650 to 1770.
    tap({540, 1700});
    // The click goes from the button to the object at "/TitleScreen" and there to the bound
    // "play". The button's navigable flag is false, so this also shows that the flag doesn't stop
    // the pointer.
    EXPECT_EQ(screen->getComponent<MenuProbe>()->played, 1);
}

// The template mixes the ways a field can be bad: wrong type, unknown name, out of range, and an
// array that is too short. Each one is reported by itself and the remaining fields are still read.
TEST_F(UiTemplateTest, BadFieldsAreContentErrorsAndKeepTheDefaults) {
    // Taken before build(), so that errors raised while the template is added and while it is
    // instantiated both count.
    int before = Content::errorCount();
    GameObject* o = build(R"({
      "name": "Broken",
      "components": [
        { "type": "UiCanvas", "sortingOrder": "top" },
        { "type": "UiRect", "anchorMin": [2, 0], "pivot": "middle", "sizeDelta": [1] },
        { "type": "UiImage", "shape": "star", "fillAmount": 1.5, "fillMethod": 3, "color": "red" },
        { "type": "UiText", "size": -4, "align": "justified", "wrap": "yes" },
        { "type": "UiButton", "clickOperation": "play" },
        { "type": "UiGroup", "alpha": 2 },
        { "type": "UiScrollView", "movement": "bouncy", "decelerationRate": 1.5 }
      ]
    })");
    // Bad fields don't stop the object from being built, with all its components in place.
    ASSERT_NE(o, nullptr);
    // By component, in the order above: canvas 1, rect 3, image 4, text 3, button 1, group 1,
    // scroll view 2. The button's one is a clickOperation with no clickTarget. A bad field added
    // to the JSON has to be added here.
    EXPECT_EQ(Content::errorCount() - before, 15);  // one for each bad field
    EXPECT_EQ(o->getComponent<UiCanvas>()->sortingOrder, 0);
    auto* rt = o->getComponent<UiRect>();
    // A vector is refused as a whole: the 0 in [2, 0] is a valid anchor, yet y keeps its default
    // of 0.5 as well.
    EXPECT_EQ(rt->anchorMin, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(rt->pivot, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(rt->sizeDelta, (Vec2{100, 100}));
    auto* img = o->getComponent<UiImage>();
    EXPECT_EQ(img->shape, UiShape::Rect);
    // The default is also the upper limit here, so this can't tell a refused 1.5 from a clamped
    // one. The decelerationRate check can: 1.5 gives back 0.135, not the nearest allowed value.
    EXPECT_FLOAT_EQ(img->fillAmount, 1);
    EXPECT_EQ(img->color, Color::white());
    EXPECT_FLOAT_EQ(o->getComponent<UiText>()->size, 48);
    EXPECT_FLOAT_EQ(o->getComponent<UiGroup>()->alpha(), 1);
    EXPECT_FLOAT_EQ(o->getComponent<UiScrollView>()->decelerationRate, 0.135f);
    frames(2);  // and it still draws and runs
}

}  // namespace
}  // namespace zv::test
