// A sample panel drawn into a software target, read back pixel by pixel: the interface as the player
// sees it (shapes, fills, clipping, text, colour tags).

#include "UiTestScene.h"

#include "platform/render/Font.h"
#include "platform/render/RenderTarget.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiScrollView.h"
#include "platform/ui/UiText.h"

#include <SDL2/SDL.h>

namespace zv::test {
namespace {

// render() has to run before at() or pixelsOtherThan(), which read the target it creates. Both
// take canvas coordinates and halve them to reach pixels, so they fit this target size and no
// other.
class UiRenderTest : public UiTestScene {
public:
    // The target is a member and outlives this call, but Gui must drop its pointer before the
    // fixture is destroyed. The base class comes last and puts the screen size back.
    void TearDown() override {
        Gui::beginFrame(nullptr);  // forget the target before it goes
        Font::closeAll();          // fonts opened here are closed here
        UiTestScene::TearDown();
    }
    // Draws the interface as the engine does, into a 540 x 960 target (half the canvas's scale).
    void render() {
        // Created on the first call and kept, so later renders draw over the same target.
        if (!target) target = RenderTarget::offscreen(540, 960);
        ASSERT_TRUE(target);
        PixelRect pf = target->playfield();
        // Replaces the 1080 x 1920 set by SetUp. The canvas keeps its units and pixels now cover
        // two of them each way.
        Screen::setSize(pf.w, pf.h);
        Time::beginFrame(1.0f / 60.0f);
        // Input::beginFrame is not called here, unlike in frame(), so keys and pointer events have
        // to be fed through frame() between renders.
        scene.frame();
        target->clear(BACKGROUND);
        // The order matters: guiPass fills the list that beginFrame opened for this target, the
        // list is sorted once it is full, and drawScreen then draws it at 960 / 1920 = 0.5 of
        // canvas scale.
        Gui::beginFrame(target.get());
        scene.guiPass();
        Gui::list().sort();
        target->drawScreen(Gui::list(), pf, pf.h / Gui::CANVAS_HEIGHT);
        target->endFrame();
    }
    // The colour at a canvas point.
    Color at(Vec2 canvas) const {
        SDL_Surface* s = target->readPixels();
        int x = static_cast<int>(canvas.x / 2), y = static_cast<int>(canvas.y / 2);
        // The pitch is in bytes and a pixel takes four, so pitch / 4 is the row length in pixels.
        // The value is copied out before the surface is freed.
        uint32_t p = static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x];
        SDL_FreeSurface(s);
        return {((p >> 16) & 255) / 255.0f, ((p >> 8) & 255) / 255.0f, (p & 255) / 255.0f};
    }
    // How many pixels of the canvas rect r are not the colour c.
    int pixelsOtherThan(Gui::Rect r, Color c) const {
        SDL_Surface* s = target->readPixels();
        int n = 0;
        for (int y = static_cast<int>(r.y / 2); y < static_cast<int>((r.y + r.h) / 2); y++)
            for (int x = static_cast<int>(r.x / 2); x < static_cast<int>((r.x + r.w) / 2); x++) {
                uint32_t p = static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x];
                Color got{((p >> 16) & 255) / 255.0f, ((p >> 8) & 255) / 255.0f, (p & 255) / 255.0f};
                // The three channel differences are summed, so about 13 steps out of 255 in total
                // still count as the same colour.
                if (std::abs(got.r - c.r) + std::abs(got.g - c.g) + std::abs(got.b - c.b) > 0.05f) n++;
            }
        SDL_FreeSurface(s);
        return n;
    }
    // The tolerance is about 5 steps out of 255, which leaves room for rounding to 8-bit channels
    // and for blending.
    static void expectColor(Color got, Color want, const char* what) {
        EXPECT_NEAR(got.r, want.r, 0.02f) << what;
        EXPECT_NEAR(got.g, want.g, 0.02f) << what;
        EXPECT_NEAR(got.b, want.b, 0.02f) << what;
    }

    static constexpr Color BACKGROUND{0.1f, 0.2f, 0.3f};
    // BACKGROUND under black at half opacity: each channel is halved. It must change along with
    // BACKGROUND or the alpha of the Dim box.
    static constexpr Color DIMMED{0.05f, 0.1f, 0.15f};
    static constexpr Color PANEL{0.95f, 0.95f, 0.9f};
    std::unique_ptr<RenderTarget> target;
};

TEST_F(UiRenderTest, ASamplePanelDrawsWhereItsRectsAre) {
    GameObject* c = canvas();
    GameObject* dim = box(c, {0, 0, 1080, 1920}, "Dim");
    dim->addComponent<UiImage>()->color = Color{0, 0, 0, 0.5f};
    // Covers (140, 400) to (940, 1500) on the canvas. The boxes inside are given relative to its
    // corner, while the checks at the end use canvas points, so moving the panel means moving
    // those too.
    GameObject* panel = box(c, {140, 400, 800, 1100}, "Panel");
    auto* bg = panel->addComponent<UiImage>();
    bg->color = PANEL;
    bg->shape = UiShape::RoundedRect;
    bg->cornerRadius = 40;
    bg->outlineWidth = 6;
    bg->outlineColor = Color{0.2f, 0.2f, 0.2f};

    auto* title = box(panel, {0, 30, 800, 100}, "Title")->addComponent<UiText>();
    title->setText("<color=#D04010>Mission</color> complete");
    title->size = 70;
    title->color = Color{0.1f, 0.1f, 0.1f};

    GameObject* bar = box(panel, {60, 180, 680, 50}, "Bar");
    bar->addComponent<UiImage>()->color = Color{0.8f, 0.8f, 0.8f};
    auto* fill = box(bar, {0, 0, 680, 50}, "Fill")->addComponent<UiImage>();
    fill->color = Color{0.2f, 0.7f, 0.3f};
    fill->fillMethod = UiImage::FillMethod::Horizontal;
    // The bar starts at canvas x = 140 + 60 = 200 and is 680 wide, so the fill ends at 200 + 408 =
    // 608. The samples at 220 and 700 lie on either side.
    fill->fillAmount = 0.6f;

    auto* timer = box(panel, {300, 280, 200, 200}, "Timer")->addComponent<UiImage>();
    timer->shape = UiShape::Circle;
    timer->color = Color{0.9f, 0.6f, 0.1f};
    timer->fillMethod = UiImage::FillMethod::Radial360;
    timer->fillAmount = 0.7f;

    // The viewport covers canvas y 920 to 1220, and its content is 800 tall, so the later rows
    // have to be clipped.
    GameObject* list = box(panel, {60, 520, 680, 300}, "List");
    list->addComponent<UiImage>()->color = Color{0.85f, 0.85f, 0.95f};
    list->addComponent<UiScrollView>();
    GameObject* content = box(list, {0, 0, 680, 800}, "Content");
    for (int i = 0; i < 8; i++) {
        // Row i starts at canvas y = 940 + 100 * i and is 80 tall. Row 0 covers 940 to 1020, the
        // gap after row 1 is 1120 to 1140, and row 3 would start at 1240, below the viewport.
        auto* row = box(content, {20, 20 + i * 100.0f, 640, 80}, "Row")->addComponent<UiImage>();
        row->color = i % 2 ? Color{0.3f, 0.4f, 0.9f} : Color{0.9f, 0.3f, 0.4f};
        row->shape = UiShape::RoundedRect;
        row->cornerRadius = 16;
    }

    int clicks = 0;
    UiButton* ok = button(panel, {200, 880, 400, 140}, &clicks, "Ok");
    auto* okImage = ok->gameObject().getComponent<UiImage>();
    okImage->color = Color{0.2f, 0.5f, 0.9f};
    okImage->shape = UiShape::RoundedRect;
    okImage->cornerRadius = 30;
    auto* okText = box(&ok->gameObject(), {0, 0, 400, 140}, "Label")->addComponent<UiText>();
    okText->setText("OK");
    okText->size = 64;
    okText->shadow = true;

    render();
    render();  // the focus below needs a frame drawn first
    // Runs without a target, so another render is needed to draw the focus that this key press
    // gives the button.
    frame([] { Input::keyPress(Key::Down); });
    render();
    if (const char* shot = std::getenv("ZV_UI_SHOT")) target->savePng(shot);  // to look at by hand

    expectColor(at({50, 50}), DIMMED, "dimmed background");
    expectColor(at({540, 1450}), PANEL, "panel");
    // The point is 35 units from the corner arc's centre (180, 440) both ways, about 49 away. That
    // is beyond the radius of 40 even with the 6-wide outline added.
    expectColor(at({145, 405}), DIMMED, "the panel's rounded corner leaves the dim showing");
    expectColor(at({220, 605}), Color{0.2f, 0.7f, 0.3f}, "filled part of the bar");
    expectColor(at({700, 605}), Color{0.8f, 0.8f, 0.8f}, "unfilled part of the bar");
    expectColor(at({560, 720}), Color{0.9f, 0.6f, 0.1f}, "timer, right of centre: filled");
    expectColor(at({500, 640}), PANEL, "timer, top-left quarter: not yet");
    expectColor(at({540, 960}), Color{0.9f, 0.3f, 0.4f}, "first row");
    expectColor(at({540, 1130}), Color{0.85f, 0.85f, 0.95f}, "list background between rows");
    expectColor(at({540, 1250}), PANEL, "the fourth row, below the viewport, is not drawn");
    expectColor(at({380, 1350}), Color{0.2f, 0.5f, 0.9f}, "button");
    // The button's top edge is at y = 1280, so this point lies 6 units outside it, where the panel
    // would show if nothing had focus.
    expectColor(at({540, 1274}), ok->focusColor, "focus outline above the button");
    // The label's glyphs are found by counting pixels that differ from the button's colour, so the
    // check doesn't depend on the exact shapes of the font.
    EXPECT_GT(pixelsOtherThan({340, 1280, 400, 140}, Color{0.2f, 0.5f, 0.9f}), 200) << "its label";
    EXPECT_GT(pixelsOtherThan({140, 430, 800, 100}, PANEL), 500) << "the title";
    // The tagged word in its colour: some pixel of the title's left part is reddish.
    SDL_Surface* s = target->readPixels();
    int reddish = 0;
    for (int y = 215; y < 265; y++)
        for (int x = 70; x < 470; x++) {
            uint32_t p = static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x];
            // The tag's colour is (208, 64, 16), which passes both limits. The rest of the title
            // is dark, with red near 26, and the panel's green is near 242, so neither is counted.
            if (((p >> 16) & 255) > 170 && ((p >> 8) & 255) < 110) reddish++;
        }
    SDL_FreeSurface(s);
    EXPECT_GT(reddish, 50);
}

}  // namespace
}  // namespace zv::test
