#include "hud/DiamondsController.h"

#include "scoring/GameStats.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/render/Gui.h"
#include "platform/input/Input.h"
#include "progress/DiamondsModel.h"
#include "run/RunContext.h"

namespace zv {

ZV_REGISTER_COMPONENT(DiamondsController)

namespace {
constexpr Gui::Rect AREA{Gui::CANVAS_WIDTH - 330, 60, 290, 110};
}

void DiamondsController::onClick() {
    if (findService<RunContext>() && findService<RunContext>()->isDevBuild() && findService<DiamondsModel>()) findService<DiamondsModel>()->addDiamonds(1000);
}

void DiamondsController::update() {
    if (Input::pointerUp() && AREA.contains(Gui::screenToCanvas(Input::pointerPosition()))) onClick();
}

void DiamondsController::onGUI() {
    std::string text;
    GameStats* gameStats = findService<GameStats>();
    if (!GameModel::isUndefinedGame()) text = std::to_string(gameStats ? gameStats->runPickupDiamond : 0);
    else if (findService<DiamondsModel>()) text = findService<DiamondsModel>()->getDisplayDiamonds();
    else return;
    Color ink = findService<RunContext>() ? findService<RunContext>()->getCurrentPalette().foregroundDetails : Color::white();
    Vec2 gem{AREA.x + AREA.w - 40, AREA.y + AREA.h / 2};
    Gui::Rect g{gem.x - 26, gem.y - 26, 52, 52};
    // A small diamond drawn from two triangles.
    Vec2 q[4] = {{gem.x, g.y}, {g.x + g.w, gem.y}, {gem.x, g.y + g.h}, {g.x, gem.y}};
    Gui::list().quad(q, Color{0.45f, 0.85f, 1.0f, 1}, 21, 0);
    Gui::text(text, {gem.x - 50, gem.y}, 70, ink.withAlpha(1), Gui::Align::Right, true, 21);
}

}  // namespace zv
