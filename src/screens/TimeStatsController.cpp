/*
 * Pairs the rows below the object with the main checkpoint lines once, in awake, and fills them
 * anew on every show. The run supplies the distance and the timer, the TimeModel the time and best
 * time of a line, and a shared Look carries the text key and colours to the rows. All of it is
 * written before Popup::show opens the screen. The two ways out differ just in the mode they hand
 * to leaveTo.
 */
#include "screens/TimeStatsController.h"

#include "audio/AudioManager.h"
#include "platform/core/Localisation.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "run/RunContext.h"
#include "scoring/TimeCheckpoint.h"
#include "scoring/TimeModel.h"
#include "screens/TimeStatsCheckpoint.h"
#include "notices/NotificationIconController.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace zv {

ZV_REGISTER_COMPONENT(TimeStatsController)

void TimeStatsController::load(FieldReader& r) {
    Popup::load(r);
    r.readObject("retryButton", retryButton);
    r.readObject("menuButton", menuButton);
    r.readComponent("distanceText", distanceText);
    r.readComponent("timeText", timeText);
    r.readComponent("timeModel", timeModel);
    r.read("distanceKey", distanceKey);
    r.read("bestKey", bestKey);
    r.read("colorPositive", colorPositive);
    r.read("colorNormal", colorNormal);
}

void TimeStatsController::awake() {
    onButtonClick(retryButton, [this] { restartGame(); });
    onButtonClick(menuButton, [this] { backToMenu(); });

    std::vector<TimeStatsCheckpoint*> rows;
    gameObject().getComponentsInChildren(rows, true);
    constexpr size_t LINES = std::size(TimeCheckpoint::mainCheckpointLines);
    if (rows.size() > LINES)
        Log::warn("time stats ({}): {} rows for {} main checkpoint lines; the rows after the last line stay hidden",
                  gameObject().name(), rows.size(), LINES);
    for (size_t k = 0; k < rows.size(); k++) {
        // Rows and lines pair by index. With 3 lines and 5 rows, rows 0 to 2 get a line, while
        // rows 3 and 4 are switched off and stay out of checkpoints_, so show passes them by.
        if (k < LINES) {
            rows[k]->setLine(TimeCheckpoint::mainCheckpointLines[k]);
            checkpoints_.emplace_back(rows[k]);
        } else {
            rows[k]->gameObject().setActive(false);
        }
    }
    gameObject().setActive(false);
}

void TimeStatsController::show() {
    RunContext* run = findService<RunContext>();
    // A missing run and a negative line both read as 0.
    const int32_t line = run ? std::max(0, run->getCurrentLine()) : 0;
    if (UiText* d = distanceText.get())
        d->setText(Localisation::get(distanceKey, {GameModel::colorToHex(colorNormal), std::to_string(line)}));
    if (UiText* t = timeText.get()) t->setText(GameModel::formatTimer(run ? run->getRunTimer() : 0.0f));
    const TimeModel* times = timeModel.get();
    const TimeStatsCheckpoint::Look look{bestKey, colorPositive, colorNormal};
    for (const Ref<TimeStatsCheckpoint>& ref : checkpoints_) {
        TimeStatsCheckpoint* row = ref.get();
        if (!row) continue;
        const int32_t at = row->line();
        // Without a TimeModel the row still gets its stats, with 0 for both times, so nothing
        // stays from an earlier show.
        const float best = times ? times->getMainCheckpointBestTime(at) : 0.0f;
        row->setStats(times ? times->getMainCheckpointTime(at) : 0.0f, best, look);
    }
    NotificationIconController::refreshAllUnder(gameObject());
    Popup::show();
}

// The mode is read at the press, so retry takes whatever GameModel holds then.
void TimeStatsController::restartGame() { leaveTo(GameModel::gameMode); }

void TimeStatsController::backToMenu() { leaveTo(GameModel::GameMode::Undefined); }


}  // namespace zv
