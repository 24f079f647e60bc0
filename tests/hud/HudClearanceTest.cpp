// Labels in the world (the line numbers, the best-score label) keep out of the HUD's band at the top of
// the screen: climbing, each one comes down from above the screen through the band, and shows only
// once the whole of it is below the band.

#include "support/GameSceneFixture.h"

#include "platform/graphics/Camera.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/render/Gui.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRect.h"
#include "scoring/HighscoreMark.h"
#include "scoring/ScoreMark.h"
#include "scoring/ScoreModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zv {
namespace {

class HudClearanceTest : public test::GameSceneFixture {
public:
    // Names are per screen: the results have a "score" too.
    static bool onHud(const GameObject& o) {
        const auto* canvas = o.getComponentInParent<UiCanvas>();
        return canvas && canvas->screen == "hud";
    }
    // The bottom of the HUD's top row (the score, the diamonds, the pause button), canvas units.
    float hudBandBottom() {
        float bottom = 0;
        int found = 0;
        for (GameObject* o : game->scene().liveObjects())
            if (auto* r = o->getComponent<UiRect>(); r && onHud(*o) &&
                                                      (r->uiName == "score" || r->uiName == "diamonds" ||
                                                       r->uiName == "pause_button")) {
                Gui::Rect g = r->rect();
                bottom = std::max(bottom, g.y + g.h);
                found++;
            }
        EXPECT_EQ(found, 3);
        return bottom;
    }

    // The texts of every line number and best-score label alive.
    std::vector<TextRenderer*> worldLabels() {
        std::vector<TextRenderer*> out;
        for (GameObject* o : game->scene().liveObjects())
            if (o->getComponent<ScoreMark>() || o->getComponent<HighscoreMark>()) o->getComponentsInChildren(out);
        return out;
    }

    // The top of a text's box on the canvas, as the main camera shows it now.
    static float topOnCanvas(const TextRenderer& t) {
        Vec2 corners[4];
        t.corners(corners);
        float top = 1e9f;
        for (const Vec2& c : corners)
            top = std::min(top, Camera::main()->worldToScreen(c).y * Gui::CANVAS_HEIGHT / Screen::height());
        return top;
    }
};

TEST_F(HudClearanceTest, AWorldLabelNeverShowsInsideTheHudBand) {
    gc->parts.scoreModel->setHighscore(25, GameModel::GameMode::Normal);
    startRun();
    ASSERT_NE(Camera::main(), nullptr);
    const float band = hudBandBottom();
    ASSERT_GT(band, 100.0f);
    int inBand = 0, shownBelow = 0;
    std::vector<std::string> seen;
    for (int frame = 0; frame < 60 * 14 && !gc->isGameOver(); frame++) {
        if (gc->parts.square->canMove()) moveAlongPath();
        game->step(1);
        for (TextRenderer* t : worldLabels()) {
            ASSERT_GT(t->localSize().y, 0.0f) << "a label with a size to measure";
            float top = topOnCanvas(*t);
            if (top < band) {
                inBand++;
                EXPECT_EQ(t->drawnColor().a, 0.0f) << "'" << t->text << "' shows at " << top << ", above the band's edge at "
                                                   << band << " (frame " << frame << ")";
            } else if (t->drawnColor().a > 0.0f) {
                shownBelow++;
                if (std::find(seen.begin(), seen.end(), t->text) == seen.end()) seen.push_back(t->text);
            }
        }
    }
    EXPECT_GE(gc->state().currentLine, 40);
    EXPECT_GT(inBand, 0) << "labels passed through the band";
    EXPECT_GT(shownBelow, 0) << "and showed below it";
    for (const char* label : {"10", "20", "30", "BEST"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), label), seen.end()) << label;
}

}  // namespace
}  // namespace zv
