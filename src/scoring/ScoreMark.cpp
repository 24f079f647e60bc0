/*
 * Fades a line number in the current palette's foreground colour until the run's score reaches it.
 * The number is parsed from the label itself on the first update that finds both the label and the
 * RunContext, then kept in value_.
 */
#include "scoring/ScoreMark.h"

#include "scoring/ScoreModel.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/graphics/TextRenderer.h"
#include "run/RunContext.h"

#include <charconv>

namespace zv {

ZV_REGISTER_COMPONENT(ScoreMark)

void ScoreMark::awake() { text = gameObject().getComponentInChildren<TextRenderer>(); }

void ScoreMark::update() {
    TextRenderer* t = text.get();
    RunContext* game = findService<RunContext>();
    if (!t || !game) return;
    // The label is the line's number, written by the generator once.
    if (value_ < 0) {
        int n = 0;
        auto [p, ec] = std::from_chars(t->text.data(), t->text.data() + t->text.size(), n);
        // Text that does not begin with a number counts as 0, which a score of 0 already reaches,
        // so that label is fully opaque. A label of "120" is faint at 119 and opaque at 120.
        value_ = ec == std::errc() ? n : 0;
    }
    ScoreModel* scoreModel = findService<ScoreModel>();
    int score = scoreModel ? scoreModel->getScore() : 0;
    t->setColor(game->getCurrentPalette().foreground.withAlpha(score < value_ ? 64.0f / 255.0f : 1.0f));
}

}  // namespace zv
