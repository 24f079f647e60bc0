#include "hud/ScoreCounterView.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/render/Gui.h"
#include "run/RunContext.h"

namespace zv {

ZV_REGISTER_COMPONENT(ScoreCounterView)

void ScoreCounterView::load(FieldReader& r) {
    r.read("size", size);
    r.read("y", y);
}

void ScoreCounterView::onGUI() {
    if (!shown_) return;
    Color c = findService<RunContext>() ? findService<RunContext>()->getCurrentPalette().foregroundDetails : Color::white();
    Gui::text(text_, {Gui::CANVAS_WIDTH / 2, y}, size, c.withAlpha(1), Gui::Align::Center, true, 20);
}

}  // namespace zv
