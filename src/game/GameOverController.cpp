/*
 * Runs what follows a death as a coroutine on the host: a short wait, then either a quick restart
 * without results or a hand-over to the continue flow, which comes back through showGameOverStats.
 * The restart path never reaches that method, so it calls reportRun itself.
 */
#include "game/GameOverController.h"

#include "game/ContinueFlow.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "progress/Prefs.h"
#include "run/DevSwitches.h"
#include "run/RunState.h"
#include "screens/NormalStatsController.h"
#include "screens/Popup.h"

namespace zv {

bool GameOverController::hasResults() const { return parts_.normalStats.isValid(); }

bool GameOverController::firstRunsRuleApplies() const {
    if (DevSwitches::startedInMode) return false;
    return !Prefs::loadVisitedMainMenu() && Prefs::loadGamesWithoutGameOverPopup() <= gameWithoutGameOverPopup;
}

void GameOverController::show() { host_.startCoroutine(sequence()); }

Task GameOverController::sequence() {
    co_await waitSeconds(0.5f);
    // Read only after the wait, so a game over withdrawn during that half second goes no further.
    if (!state_.gameOverState) co_return;
    if (firstRunsRuleApplies()) {
        const int32_t n = Prefs::loadGamesWithoutGameOverPopup();
        Prefs::saveGamesWithoutGameOverPopup(n + 1);
        if (closeRun) closeRun();
        if (reportRun) reportRun();
        co_await waitSeconds(1.0f);
        // n is the count before the save. With the limit at 3, counts 0, 1 and 2 restart the same
        // mode; 3 asks for Undefined and leaves 4 stored, which ends the rule.
        if (restartGame) restartGame(n < gameWithoutGameOverPopup ? GameModel::gameMode : GameModel::GameMode::Undefined);
        co_return;
    }
    // The offer from line 10, once a run; its end (or no offer) comes back here as showGameOverStats.
    continue_.afterDeath();
}

void GameOverController::showGameOverStats() {
    if (reportRun) reportRun();
    if (GameModel::isTimeAttackGame()) {
        GameObject* o = parts_.timeStats.get();
        if (Popup* p = o ? o->getComponent<Popup>() : nullptr) {
            p->show();
            return;
        }
    }
    if (NormalStatsController* stats = parts_.normalStats.get()) stats->show();
}

}  // namespace zv
