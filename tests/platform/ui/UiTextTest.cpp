// Texts: from a localisation key or given, wrapped to the rect's width with the game's font.

#include "UiTestScene.h"

#include <algorithm>

#include "platform/render/Font.h"
#include "platform/core/Localisation.h"
#include "platform/ui/UiText.h"

namespace zv::test {
namespace {

class UiTextTest : public UiTestScene {
public:
    // The fonts go first and the base class last, which restores the screen size and input for the
    // next test.
    void TearDown() override {
        Font::closeAll();  // fonts opened for measuring are closed here
        UiTestScene::TearDown();
    }
};

TEST_F(UiTextTest, WrapsToTheRectWidthWithTheGamesFont) {
    auto* t = box(canvas(), {0, 0, 400, 600})->addComponent<UiText>();
    t->setText("Collect <color=#FFD700>fifty shiny coins</color> in a single run");
    t->size = 60;
    // A width of zero means that no font could be loaded. Wrapping would then have nothing to
    // measure, so the test is skipped and does not fail.
    if (Gui::textWidth("Collect", 60) <= 0) GTEST_SKIP() << "no font";
    const auto& lines = t->lines(400);
    ASSERT_GT(lines.size(), 2u);
    std::string joined;
    for (const auto& l : lines) {
        // Half a unit of slack for rounding in the summed glyph widths.
        EXPECT_LE(l.width, 400.5f);
        for (const auto& r : l.runs) joined += r.text;
        // One space is added per line, which stands for the space lost at each break and leaves
        // one at the end. The comparison therefore holds wherever the lines break, and it also
        // shows that the colour tags are gone from the runs.
        joined += ' ';
    }
    EXPECT_EQ(joined, "Collect fifty shiny coins in a single run ");
    EXPECT_EQ(t->lines(0).size(), 1u) << "no wrapping without a width";
}

TEST_F(UiTextTest, ATextTooBigForItsBoxIsDrawnSmallerDownToHalfItsSize) {
    if (Gui::textWidth("Enjoying", 88) <= 0) GTEST_SKIP() << "no font";
    struct Case {
        const char* what;
        const char* text;
        bool wrap;
        float w, h;
    };
    const Case cases[] = {
        {"fits as it is", "RESUME", false, 620, 160},
        {"too wide on one line", "Enjoying Zorvane?", false, 500, 130},
        {"too many wrapped lines for the height", "A new best! If you like the climb, a rating helps", true, 500, 150},
        {"hopeless: half the size and no less", "A title far too long for any box this narrow", false, 120, 130},
    };
    // Each row gets its own canvas and no frame is run, so the rows don't affect one another.
    for (const Case& c : cases) {
        auto* t = box(canvas(), {0, 0, c.w, c.h})->addComponent<UiText>();
        t->setText(c.text);
        t->size = 88;
        t->wrap = c.wrap;
        const float fitted = t->fittedSize(c.w, c.h);
        // Laid out again at the fitted size with the same width rule, where 0 means no wrapping,
        // so the lines measured are the ones that size gives.
        const auto& lines = t->layout(fitted, c.wrap ? c.w : 0);
        float widest = 0;
        for (const auto& l : lines) widest = std::max(widest, l.width);
        const float block = fitted * t->lineSpacing * static_cast<float>(lines.size());
        // At the lower limit of 44 the text may still overflow, as in the last row, so the box is
        // checked only above it.
        if (fitted > 88 * UiText::MIN_FIT) {
            EXPECT_LE(widest, c.w + 0.5f) << c.what;
            EXPECT_LE(block, c.h + 0.5f) << c.what;
        }
        EXPECT_GE(fitted, 88 * UiText::MIN_FIT) << c.what;
        // Exact equality is meant: a text that fits keeps 88 untouched. The row is picked by its
        // label, so renaming it breaks this check.
        EXPECT_EQ(fitted == 88, std::string(c.what) == "fits as it is") << c.what;
    }
}

TEST_F(UiTextTest, ShowsTheTextOfItsKeyUntilGivenOne) {
    auto* t = box(canvas(), {0, 0, 400, 100})->addComponent<UiText>();
    t->setKey("SETTINGS_TITLE");
    EXPECT_EQ(t->text(), Localisation::get("SETTINGS_TITLE"));
    t->setText("Plain");
    // Giving a text drops the key, so the localised string can't come back over it.
    EXPECT_EQ(t->key(), "");
    EXPECT_EQ(t->text(), "Plain");
    frames(2);  // drawn without a target: nothing to measure on screen, and no harm
}

}  // namespace
}  // namespace zv::test
