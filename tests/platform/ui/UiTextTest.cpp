// Texts: from a localisation key or given, wrapped to the rect's width with the game's font.

#include "UiTestScene.h"

#include "platform/render/Font.h"
#include "platform/core/Localisation.h"
#include "platform/ui/UiText.h"

namespace zv::test {
namespace {

class UiTextTest : public UiTestScene {
public:
    void TearDown() override {
        Font::closeAll();  // fonts opened for measuring are closed here
        UiTestScene::TearDown();
    }
};

TEST_F(UiTextTest, WrapsToTheRectWidthWithTheGamesFont) {
    auto* t = box(canvas(), {0, 0, 400, 600})->addComponent<UiText>();
    t->setText("Collect <color=#FFD700>fifty shiny coins</color> in a single run");
    t->size = 60;
    if (Gui::textWidth("Collect", 60) <= 0) GTEST_SKIP() << "no font";
    const auto& lines = t->lines(400);
    ASSERT_GT(lines.size(), 2u);
    std::string joined;
    for (const auto& l : lines) {
        EXPECT_LE(l.width, 400.5f);
        for (const auto& r : l.runs) joined += r.text;
        joined += ' ';
    }
    EXPECT_EQ(joined, "Collect fifty shiny coins in a single run ");
    EXPECT_EQ(t->lines(0).size(), 1u) << "no wrapping without a width";
}

TEST_F(UiTextTest, ShowsTheTextOfItsKeyUntilGivenOne) {
    auto* t = box(canvas(), {0, 0, 400, 100})->addComponent<UiText>();
    t->setKey("SETTINGS_TITLE");
    EXPECT_EQ(t->text(), Localisation::get("SETTINGS_TITLE"));
    t->setText("Plain");
    EXPECT_EQ(t->key(), "");
    EXPECT_EQ(t->text(), "Plain");
    frames(2);  // drawn without a target: nothing to measure on screen, and no harm
}

}  // namespace
}  // namespace zv::test
