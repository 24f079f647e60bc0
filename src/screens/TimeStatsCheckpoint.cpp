#include "screens/TimeStatsCheckpoint.h"

#include "platform/core/Localisation.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "run/GameModel.h"

namespace zv {

ZV_REGISTER_COMPONENT(TimeStatsCheckpoint)

namespace {
void nameElement(UiText* text, const std::string& name) {
    if (!text) return;
    if (auto* rect = text->gameObject().getComponent<UiRect>()) rect->uiName = name;
}
}  // namespace

void TimeStatsCheckpoint::load(FieldReader& r) {
    r.readComponent("flagText", flagText);
    r.readComponent("timeText", timeText);
    r.readComponent("bestTimeText", bestTimeText);
}

void TimeStatsCheckpoint::awake() {
    if (UiText* f = flagText.get()) flagColor_ = f->color;
    if (UiText* t = timeText.get()) timeColor_ = t->color;
}

void TimeStatsCheckpoint::setLine(int32_t line) {
    line_ = line;
    if (UiText* f = flagText.get()) f->setText(std::to_string(line));
    const std::string suffix = "_" + std::to_string(line);
    nameElement(timeText.get(), "split" + suffix);
    nameElement(bestTimeText.get(), "best" + suffix);
}

void TimeStatsCheckpoint::setStats(float time, float best, const Look& look) {
    UiText* flag = flagText.get();
    UiText* split = timeText.get();
    UiText* bestText = bestTimeText.get();
    // A row is filled afresh each time: nothing of an earlier showing stays.
    if (flag) flag->color = flagColor_;
    if (split) {
        split->color = timeColor_;
        split->setText(GameModel::formatTimer(time));
    }
    if (bestText) {
        bestText->setText(Localisation::get(look.bestKey, {GameModel::formatTimer(best)}));
        bestText->gameObject().setActive(best != 0);
    }
    if (best == 0 || time == 0) return;
    // The checkpoint writes a faster time into the records as the square passes it, so a time this run
    // set, or one that ties the old best, equals the best here.
    const Color c = time == best ? look.positive : look.normal;
    if (flag) flag->color = c;
    if (split) split->color = c;
}

}  // namespace zv
